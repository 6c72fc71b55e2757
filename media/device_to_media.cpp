#include "device_to_media.h"

#include <cstdint>

#include "device_source.h"

MediaFailure ConvertDeviceToMedia(std::FILE* input, std::FILE* output, DeviceFormat device, AudioFormat format,
                                  engine_io::Log& log) {
  MediaFailure failure;
  std::uint32_t total = 0;
  // The progress lines count samples in 32 bits.
  if (ConvResult r = MeasureDeviceSamples(input, device, UINT32_MAX, total); r != convOk) {
    failure.code = r;
    return failure;
  }
  EncodedFileSink sink(output, format);
  if (sink.Failed()) return sink.Result();

  log.Opening();
  ConvResult read = DecodeDeviceFile(input, device, total, log, sink);
  if (read == convWriteError) read = convOk;  // the sink's own failure comes from Finish
  // What was decoded before a read failure is still completed, as in a WAV file.
  failure = sink.Finish();
  if (read != convOk) {
    failure = {};
    failure.code = read;
    return failure;
  }
  if (!failure) log.Closing(total / kDeviceRate);
  return failure;
}
