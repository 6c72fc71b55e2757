// The rate module: the same entry as the media module's, for the chains
// that need no decoder and no encoder (Chain::NeedsFfmpeg), which the front
// ends hand it first. Any other is refused as a format it does not know.
#include <type_traits>

#include "media_module.h"
#include "resample_chain.h"

extern "C" MSGWAV_EXPORT int msgwav_media_convert(const MsgwavMediaJob* job, std::FILE* input, std::FILE* output,
                                                  std::FILE* logStream, MsgwavMediaFailure* failure) {
  Conversion conversion;
  Chain chain;
  MediaFailure result{.code = convUnknownCodec};
  if (FromC(*job, conversion, chain) && !conversion.ToWav() && !chain.NeedsFfmpeg()) {
    engine_io::Log log(logStream);
    result = ResampleEngineSource(conversion, chain, input, output, log);
  }
  *failure = ToC(result);
  return result.code;
}

static_assert(std::is_same_v<decltype(&msgwav_media_convert), MsgwavMediaConvertFn>);
