#include "media_client.h"

#include "media_module.h"

namespace media_client_system {
// The module's entry, loaded once; null, with `path` and `why` said, when it cannot be.
MsgwavMediaConvertFn LoadedEntry(std::string& path, std::string& why);
}  // namespace media_client_system

bool MediaModuleLoads() {
  std::string path, why;
  return media_client_system::LoadedEntry(path, why) != nullptr;
}

MediaFailure RunInMediaModule(const Conversion& conversion, const Chain& chain, std::FILE* input, std::FILE* output,
                              std::FILE* log) {
  std::string path, why;
  MsgwavMediaConvertFn convert = media_client_system::LoadedEntry(path, why);
  if (!convert) {
    MediaFailure missing;
    missing.code = convReadError;
    missing.reason = MediaReason::ModuleMissing;
    missing.name = path;
    missing.detail = why;
    return missing;
  }
  const MsgwavMediaJob job = ToC(conversion, chain);
  MsgwavMediaFailure failure{};
  convert(&job, input, output, log, &failure);
  return FromC(failure);
}
