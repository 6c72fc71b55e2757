#include "media_chain.h"

#include <exception>

#include "decoded_input.h"
#include "device_to_media.h"
#include "soxr_resampler.h"
#include "stream_io.h"
#include "to_device.h"

namespace {

struct SoxrHq {
  template <class Source, class Out, class Finish>
  ConvResult operator()(Source& source, std::uint32_t rate, std::uint32_t outputRate,
                        engine_io::FrameProgress& progress, Out& out, Finish& finish) const {
    return ResampleHq(source, rate, outputRate, progress, out, finish);
  }
};

MediaFailure ToDevice(const Conversion& conversion, const Chain& chain, std::FILE* input, std::FILE* output,
                      engine_io::Log& log) {
  try {
    return ConvertTowardsMessageFile(conversion, chain, input, output, SoxrHq{}, log);
  } catch (const std::exception& e) {
    return {.code = convWriteError, .reason = MediaReason::HqFailed, .detail = e.what()};
  }
}

}  // namespace

MediaFailure RunMediaChain(const Conversion& conversion, const Chain& chain, std::FILE* input,
                           std::FILE* output, std::FILE* logStream) {
  engine_io::Log log(logStream);
  if (conversion.ToWav()) {
    if (chain.sink != SinkStage::Encoder || !Encodes(conversion.to)) return {.code = convUnknownCodec};
    return ConvertDeviceToMedia(input, output, conversion.device(), conversion.to, log);
  }
  return ToDevice(conversion, chain, input, output, log);
}
