#include "device_to_media.h"

#include <cstdint>

#include "device_source.h"

MediaFailure ConvertDeviceToMedia(std::FILE* input, std::FILE* output, DeviceFormat device, Format format,
                                  engine_io::Log& log) {
  std::uint32_t total = 0;
  // The progress lines count samples in 32 bits.
  if (ConvResult r = MeasureDeviceSamples(input, device, UINT32_MAX, total); r != convOk) return {.code = r};
  EncodedFileSink sink(output, format);
  if (sink.Failed()) return sink.Result();

  log.Opening();
  ConvResult read = DecodeDeviceFile(input, device, total, log, sink);
  if (read == convWriteError) read = convOk;  // the sink's own failure comes from Finish
  // What was decoded before a read failure is still completed, as in a WAV file.
  MediaFailure failure = sink.Finish();
  if (read != convOk) return {.code = read};
  if (!failure) log.Closing(total / kDeviceRate);
  return failure;
}
