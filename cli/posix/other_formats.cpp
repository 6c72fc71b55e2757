/*
 * Loads the media module on the first call and forwards conversions through function pointers
 * looked up in it. Both entry points share one record, filled once under a once flag, so a failed
 * load is reported again on later calls, not retried.
 */
#include "other_formats.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <mutex>

#include "convert.h"
#include "media_module.h"

namespace {

struct Module {
  MsgwavToDeviceFn toDevice = nullptr;
  MsgwavDeviceToFn deviceTo = nullptr;
  std::string failure;  // why it could not be loaded
};

// lib/msgwav/ beside the directory of the running program, as it is built and installed.
std::string ModulePath() {
  char exe[PATH_MAX];
  // An executable at /opt/m/bin/msgwav gives /opt/m/lib/msgwav/ plus the module name; when the
  // link cannot be resolved, the name is returned alone.
  if (!realpath("/proc/self/exe", exe)) return kMsgwavMediaModule;
  std::string path = exe;
  path.erase(path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/lib/msgwav/" + kMsgwavMediaModule;
}

const Module& Loaded() {
  static Module module;
  static std::once_flag once;
  std::call_once(once, [] {
    std::string path = ModulePath();
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, not in
    // mid-conversion. The handle stays open because the stored pointers need the module loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
      module.toDevice = reinterpret_cast<MsgwavToDeviceFn>(dlsym(handle, kMsgwavToDeviceSymbol));
      module.deviceTo = reinterpret_cast<MsgwavDeviceToFn>(dlsym(handle, kMsgwavDeviceToSymbol));
    }
    // With one symbol missing, the other direction still works: each caller tests only its own
    // pointer.
    if (!module.toDevice || !module.deviceTo) {
      const char* why = dlerror();
      module.failure = "the other formats need " + path + ", which cannot be loaded" + (why ? std::string(": ") + why : "");
    }
  });
  return module;
}

MediaCall Missing(const Module& module) { return {convReadError, module.failure}; }

}  // namespace

MediaCall MediaToDevice(std::FILE* input, std::FILE* output, int device, bool hq, bool normalize, std::FILE* log) {
  const Module& module = Loaded();
  if (!module.toDevice) return Missing(module);
  char reason[512];
  int code = module.toDevice(input, output, device, hq, normalize, log, reason, sizeof reason);
  return {code, reason};
}

MediaCall MediaDeviceTo(std::FILE* input, std::FILE* output, int device, const std::string& format, std::FILE* log) {
  const Module& module = Loaded();
  if (!module.deviceTo) return Missing(module);
  char reason[512];
  int code = module.deviceTo(input, output, device, format.c_str(), log, reason, sizeof reason);
  return {code, reason};
}
