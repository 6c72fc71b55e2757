#include "device_to_media.h"

#include <algorithm>
#include <cstdint>

#include "device_source.h"
#include "progress.h"
#include "stream_io.h"

using engine_io::Log;

namespace {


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

}  // namespace

MediaResult ConvertDeviceToMedia(std::FILE* input, std::FILE* output, int device, MediaFormat format,
                                 std::FILE* logStream) {
  std::uint32_t total = 0;
  if (ConvResult r = MeasureSamples(input, device == dfTR62XX ? 2 : 1, total); r != convOk) return {r, {}};
  EncodedFileSink sink(output, format);
  if (sink.Failed()) return sink.Result();

  Log log(logStream);
  log.Opening();
  AdpcmState adpcm;  // the reset state
  ConvResult read = DecodeDeviceFile(input, device, total, adpcm, log, sink);
  if (read == convWriteError) read = convOk;  // the sink's own failure comes from Finish
  // What was decoded before a read failure is still completed, as in a WAV file.
  MediaResult result = sink.Finish();
  if (read != convOk) return {read, {}};
  if (result.code == convOk) log.Closing(total / kDeviceRate);
  return result;
}
