#include "preset_files.h"

#include "wav_writer.h"

std::string RateFolder(const Preset& preset, const FormatInfo& format) {
  return preset.perRateFolders ? std::to_string(format.writtenRate) : std::string();
}

std::string BeyondLimits(const Preset& preset, const FormatInfo& format, std::uint64_t size,
                         std::string_view output, Language language) {
  const std::uint32_t header = format.container != Container::Wav ? 0
                               : format.codec == Codec::Pcm16     ? kWavHeaderSize
                                                                  : kMostWavHeaderSize;
  const double seconds =
      (static_cast<double>(size) - static_cast<double>(header)) / BytesPerSecond(format);
  const std::string system(preset.system);
  if (preset.maxBytes && size > preset.maxBytes) {
    return Say(language, Sentence::SystemTakesBytes,
               {output, system, Seconds(static_cast<double>(preset.maxBytes) / 1e6),
                Seconds(static_cast<double>(size) / 1e6)});
  }
  if (preset.maxSeconds && seconds > preset.maxSeconds) {
    return Say(language, Sentence::SystemTakesSeconds,
               {output, system, std::to_string(preset.maxSeconds), Seconds(seconds)});
  }
  return {};
}
