#include "media_client.h"

#include <mutex>
#include <string>

#include "media_module.h"

namespace media_client_system {
// Loads the module and finds its entry; null, with `why` said, when it cannot.
// `path` is where it looked.
MsgwavMediaConvertFn LoadEntry(std::string& path, std::string& why);
}  // namespace media_client_system

namespace {

struct Loaded {
  MsgwavMediaConvertFn entry = nullptr;
  std::string path;
  std::string why;
};

// Once a process: the module stays loaded, and a failure is not tried again.
const Loaded& Module() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] { loaded.entry = media_client_system::LoadEntry(loaded.path, loaded.why); });
  return loaded;
}

}  // namespace

bool MediaModuleLoads() { return Module().entry != nullptr; }

MediaFailure RunInMediaModule(const Conversion& conversion, const Chain& chain, std::FILE* input, std::FILE* output,
                              std::FILE* log) {
  const Loaded& module = Module();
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
