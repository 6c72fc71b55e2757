#include "device_to_media.h"

#include <cstdint>

#include "device_source.h"
#include "progress.h"
#include "stream_io.h"

using engine_io::Log;

MediaResult ConvertDeviceToMedia(std::FILE* input, std::FILE* output, int device, MediaFormat format,
                                 std::FILE* logStream) {
  std::uint32_t total = 0;
  // The progress lines count samples in 32 bits.
  if (ConvResult r = MeasureDeviceSamples(input, device, UINT32_MAX, total); r != convOk) return {r, {}};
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
