/*
 * Compares an output's size and playing time with a telephone system's limits and words the
 * refusal. WithinLimits and BeyondLimits rest on the same two tests, so the text is empty exactly
 * where WithinLimits is true. Length works from the byte count alone.
 */
#include "preset_files.h"

#include "wav_writer.h"

std::string RateFolder(const Preset& preset, const FormatInfo& format) {
  return preset.perRateFolders ? std::to_string(format.writtenRate) : std::string();
}

namespace {

// The seconds a file of `size` bytes in `format` lasts.
double Length(const FormatInfo& format, std::uint64_t size) {
  const std::uint32_t header = format.container == Container::Wav ? WavHeaderSize(format.codec) : 0;
  // Both sizes become double first, so a size below the header's gives a negative length instead
  // of wrapping round.
  return (static_cast<double>(size) - static_cast<double>(header)) / BytesPerSecond(format);
}

bool TooLarge(const Preset& preset, std::uint64_t size) { return preset.maxBytes && size > preset.maxBytes; }

bool TooLong(const Preset& preset, double seconds) {
  return preset.maxSeconds && seconds > preset.maxSeconds;
}

}  // namespace

bool WithinLimits(const Preset& preset, const FormatInfo& format, std::uint64_t size) {
  return !TooLarge(preset, size) && !TooLong(preset, Length(format, size));
}

std::string BeyondLimits(const Preset& preset, const FormatInfo& format, std::uint64_t size,
                         std::string_view output, Language language) {
  const double seconds = Length(format, size);
  const std::string system(preset.system);
  // An output beyond both limits is refused for its size. Megabytes are decimal: 5'000'000 reads
  // 5.0.
  if (TooLarge(preset, size)) {
    return Say(language, Sentence::SystemTakesBytes,
               {output, system, Seconds(static_cast<double>(preset.maxBytes) / 1e6),
                Seconds(static_cast<double>(size) / 1e6)});
  }
  if (TooLong(preset, seconds)) {
    return Say(language, Sentence::SystemTakesSeconds,
               {output, system, std::to_string(preset.maxSeconds), Seconds(seconds)});
  }
  return {};
}
