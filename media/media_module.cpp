/*
 * Carries one conversion across the C interface: FromC unpacks the job, RunMediaChain runs it, and
 * ToC hands the outcome back through `failure`.
 */
#include "media_module.h"

#include <type_traits>

#include "media_chain.h"

// Neither `job` nor `failure` may be null: every call dereferences both.
extern "C" MSGWAV_EXPORT int msgwav_media_convert(const MsgwavMediaJob* job, std::FILE* input, std::FILE* output,
                                                  std::FILE* log, MsgwavMediaFailure* failure) {
  Conversion conversion;
  Chain chain;
  const MediaFailure result = FromC(*job, conversion, chain) ? RunMediaChain(conversion, chain, input, output, log)
                                                              : MediaFailure{.code = convUnknownCodec};
  *failure = ToC(result);
  return result.code;
}

// The entry must keep the type the programs call it through.
static_assert(std::is_same_v<decltype(&msgwav_media_convert), MsgwavMediaConvertFn>);
