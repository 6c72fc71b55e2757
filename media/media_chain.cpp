/*
 * Sends a conversion down one of three paths: a device's message to another format's encoder, an
 * engine source to the resampler, a decoded recording through libsoxr to a message file.
 */
#include "media_chain.h"

#include <exception>

#include "decoded_input.h"
#include "device_to_media.h"
#include "resample_chain.h"
#include "stream_io.h"
#include "to_device.h"

namespace {

MediaFailure ToDevice(const Conversion& conversion, const Chain& chain, std::FILE* input, std::FILE* output,
                      engine_io::Log& log) {
  if (chain.source != SourceStage::Decoder) return ResampleEngineSource(conversion, chain, input, output, log);
  // ResampleEngineSource turns its own exceptions into a failure, so only the decoder's path needs
  // the try here.
  try {
    return ConvertTowardsMessageFile(conversion, chain, input, output, SoxrVeryHigh{}, log);
  } catch (const std::exception& e) {
    return {.code = convWriteError, .reason = MediaReason::HqFailed, .detail = e.what()};
  }
}

}  // namespace

MediaFailure RunMediaChain(const Conversion& conversion, const Chain& chain, std::FILE* input,
                           std::FILE* output, std::FILE* logStream) {
  engine_io::Log log(logStream);
  if (conversion.ToWav()) {
    // Refused before either stream is touched.
    if (chain.sink != SinkStage::Encoder || !Encodes(conversion.to)) return {.code = convUnknownCodec};
    return ConvertDeviceToMedia(input, output, conversion.device(), conversion.to, log);
  }
  return ToDevice(conversion, chain, input, output, log);
}
