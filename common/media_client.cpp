#include "media_client.h"

#include <mutex>
#include <string>

#include "media_module.h"

namespace media_client_system {
// Loads the module of the file `name` and finds its entry; null, with `why`
// said, when it cannot. `path` is where it looked.
MsgwavMediaConvertFn LoadEntry(const char* name, std::string& path, std::string& why);
}  // namespace media_client_system

namespace {

struct Loaded {
  MsgwavMediaConvertFn entry = nullptr;
  std::string path;
  std::string why;
};

// Once a process each: a module stays loaded, and a failure is not tried again.
template <const char* const& kName>
const Loaded& Module() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] { loaded.entry = media_client_system::LoadEntry(kName, loaded.path, loaded.why); });
  return loaded;
}
const Loaded& MediaModule() { return Module<kMsgwavMediaModule>(); }
const Loaded& RateModule() { return Module<kMsgwavRateModule>(); }

}  // namespace

bool MediaModuleLoads() { return MediaModule().entry != nullptr; }

MediaFailure RunInMediaModule(const Conversion& conversion, const Chain& chain, std::FILE* input, std::FILE* output,
                              std::FILE* log) {
  // A chain that only resamples needs none of FFmpeg's libraries, whose
  // loading would be most of a short conversion's time.
  const bool resamples = !conversion.ToWav() && !chain.NeedsFfmpeg() && RateModule().entry;
  const Loaded& module = resamples ? RateModule() : MediaModule();
  if (!module.entry) {
    MediaFailure missing;
    missing.code = convReadError;
    missing.reason = MediaReason::ModuleMissing;
    missing.name = module.path;
    missing.detail = module.why;
    return missing;
  }
  const MsgwavMediaJob job = ToC(conversion, chain);
  MsgwavMediaFailure failure{};
  module.entry(&job, input, output, log, &failure);
  return FromC(failure);
}
