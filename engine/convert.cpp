#include "convert.h"

#include "device_to_wav.h"
#include "progress.h"
#include "wav_to_device.h"

using engine_io::Log;

ConvResult ConvertFile(std::FILE* input, std::FILE* output, int toWav, int device) {
  return ConvertFile(input, output, toWav, device, stdout);
}

ConvResult ConvertFile(std::FILE* input, std::FILE* output, int toWav, int device, std::FILE* logStream) {
  Log log(logStream);
  AdpcmState adpcm;  // the reset state; only TR62XX conversions use it
  std::uint32_t totalSeconds = 0;
  ConvResult result = toWav ? ConvertDeviceToWav(input, output, device, adpcm, log, totalSeconds)
                            : ConvertWavToDevice(input, output, device, adpcm, log, totalSeconds);
  if (result != convOk) return result;
  log.Closing(totalSeconds);
  return convOk;
}
