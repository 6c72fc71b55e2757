#include "telephone_to_wav.h"

#include <algorithm>
#include <cstddef>

#include "alaw.h"
#include "stream_io.h"
#include "wav_writer.h"

namespace {

// The bytes of one sample; a last part of a sample is no sample.
std::uint32_t BytesPerSample(const FormatInfo& format) { return format.codec == Codec::Pcm16 ? 2 : 1; }

void Decode(const FormatInfo& format, const std::uint8_t* codes, std::size_t samples, std::int16_t* out) {
  if (format.codec == Codec::ALaw) {
    ALawExpandBlock(codes, samples, out);
    return;
  }
  for (std::size_t i = 0; i < samples; ++i)
    out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(codes[2 * i] | codes[2 * i + 1] << 8));
}

}  // namespace

ConvResult ConvertTelephoneToWav(std::FILE* input, std::FILE* output, const FormatInfo& format,
                                 engine_io::Log& log, std::uint32_t& totalSeconds) {
  if (format.codec != Codec::ALaw && format.codec != Codec::Pcm16) return convUnknownCodec;
  // The header's sizes (2 bytes a sample, plus 36) must fit their 32 bits.
  constexpr std::uint64_t kMaxSamples = (UINT32_MAX - (kWavHeaderSize - 8)) / 2;
  if (!engine_io::Seek(input, 0, SEEK_END)) return convTooLarge;
  const std::int64_t size = engine_io::Tell(input);
  if (size < 0 || !engine_io::Seek(input, 0, SEEK_SET)) return convTooLarge;
  const std::uint32_t perSample = BytesPerSample(format);
  const std::uint64_t count = static_cast<std::uint64_t>(size) / perSample;
  if (count > kMaxSamples) return convTooLarge;
  const auto total = static_cast<std::uint32_t>(count);
  totalSeconds = total / format.writtenRate;

  engine_io::BlockWriter writer(output);
  PutWavHeader(writer, total, format.writtenRate);
  log.Opening();
  engine_io::Progress progress(log, total, total / 200 * 2);
  constexpr std::size_t kBlockSamples = 16384;
  std::uint32_t remaining = total;
  while (remaining > 0) {
    std::uint8_t codes[kBlockSamples * 2];
    std::int16_t samples[kBlockSamples];
    const std::size_t wanted = std::min<std::uint32_t>(remaining, kBlockSamples);
    const std::size_t got = std::fread(codes, 1, wanted * perSample, input) / perSample;
    Decode(format, codes, got, samples);
    PutWavSamples(writer, samples, got);
    remaining -= static_cast<std::uint32_t>(got);
    progress.Reach(remaining);
    if (got < wanted) {
      writer.Finish();  // what was decoded before the read failed still reaches the file
      return convReadError;
    }
    if (writer.Failed()) return convWriteError;
  }
  return writer.Finish() ? convOk : convWriteError;
}
