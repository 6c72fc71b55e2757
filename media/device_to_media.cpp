#include "device_to_media.h"

#include <algorithm>
#include <cstdint>

#include "adpcm.h"
#include "alaw.h"
#include "progress.h"
#include "stream_io.h"

using engine_io::Log;
using engine_io::Progress;

namespace {

constexpr std::size_t kDeviceBlock = 32768;  // input bytes decoded at a time

// The progress lines count samples in 32 bits.
ConvResult MeasureSamples(std::FILE* input, std::uint32_t perByte, std::uint32_t& samples) {
  if (!engine_io::Seek(input, 0, SEEK_END)) return convTooLarge;
  std::int64_t size = engine_io::Tell(input);
  if (size < 0 || !engine_io::Seek(input, 0, SEEK_SET)) return convTooLarge;
  std::uint64_t count = static_cast<std::uint64_t>(size) * perByte;
  if (count > UINT32_MAX) return convTooLarge;
  samples = static_cast<std::uint32_t>(count);
  return convOk;
}

// The device-to-WAV path's loop and step lines, into the sink.
ConvResult Decode(std::FILE* input, int device, std::uint32_t total, EncodedFileSink& sink, Log& log) {
  const bool adpcmFile = device == dfTR62XX;
  const std::uint32_t perByte = adpcmFile ? 2 : 1;
  AdpcmState adpcm;  // the reset state
  Progress progress(log, total, total / 200 * 2);
  std::uint32_t remaining = total;
  while (remaining > 0 && !sink.Failed()) {
    std::uint8_t codes[kDeviceBlock];
    std::int16_t samples[kDeviceBlock * 2];
    std::size_t wanted = std::min<std::uint32_t>(remaining / perByte, sizeof codes);
    std::size_t got = std::fread(codes, 1, wanted, input);
    if (adpcmFile) {
      AdpcmDecodeBlock(codes, got, samples, adpcm);
    } else {
      ALawExpandBlock(codes, got, samples);
    }
    sink(samples, static_cast<int>(got * perByte));
    remaining -= static_cast<std::uint32_t>(got) * perByte;
    progress.Reach(remaining);
    // The input shrank or failed while it was read.
    if (got < wanted) return convReadError;
  }
  return convOk;
}

}  // namespace

MediaResult ConvertDeviceToMedia(std::FILE* input, std::FILE* output, int device, MediaFormat format,
                                 std::FILE* logStream) {
  std::uint32_t total = 0;
  if (ConvResult r = MeasureSamples(input, device == dfTR62XX ? 2 : 1, total); r != convOk) return {r, {}};
  EncodedFileSink sink(output, format);
  if (sink.Failed()) return sink.Result();

  Log log(logStream);
  log.Opening();
  ConvResult read = Decode(input, device, total, sink, log);
  // What was decoded before a read failure is still completed, as in a WAV file.
  MediaResult result = sink.Finish();
  if (read != convOk) return {read, {}};
  if (result.code == convOk) log.Closing(total / kDeviceRate);
  return result;
}
