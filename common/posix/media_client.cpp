#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <mutex>
#include <string>

#include "media_module.h"

namespace media_client_system {

namespace {

// lib/msgwav/ beside the directory of the running program, as it is built and installed.
std::string ModulePath() {
  char exe[PATH_MAX];
  if (!realpath("/proc/self/exe", exe)) return kMsgwavMediaModule;
  std::string path = exe;
  path.erase(path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/lib/msgwav/" + kMsgwavMediaModule;
}

}  // namespace

MsgwavMediaConvertFn LoadedEntry(std::string& path, std::string& why) {
  static MsgwavMediaConvertFn entry = nullptr;
  static std::string modulePath, failure;
  static std::once_flag once;
  std::call_once(once, [] {
    modulePath = ModulePath();
    void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) entry = reinterpret_cast<MsgwavMediaConvertFn>(dlsym(handle, kMsgwavMediaConvertSymbol));
    if (!entry) {
      const char* error = dlerror();
      failure = error ? error : "no entry";
    }
  });
  path = modulePath;
  why = failure;
  return entry;
}

}  // namespace media_client_system
