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
  LevelOutcome level;
  ClipCount clipping;
  auto withLevel = [&](MediaFailure result) {
    result.level = level.level;
    result.lowered = level.lowered;
    result.clipped = clipping.clipped;
    result.samples = clipping.samples;
    return result;
  };
  try {
    if (chain.source == SourceStage::Decoder) {
      DecodedInput in(input);
      ConvResult result =
          ConvertToMessageFile(in, output, conversion.MessageFile(), chain, SoxrHq{}, log, &level, &clipping);
      return withLevel(result == convOk ? MediaFailure{} : in.Failure(result));
    }
    return withLevel({.code = ConvertFromEngineSource(input, output, conversion.MessageFile(), chain,
                                                      SoxrHq{}, log, &level, &clipping)});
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
