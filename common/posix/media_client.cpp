#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "media_module.h"

namespace media_client_system {

namespace {

// lib/msgwav/ beside the directory of the running program, as it is built and installed.
std::string ModulePath(const char* name) {
  char exe[PATH_MAX];
  if (!realpath("/proc/self/exe", exe)) return name;
  std::string path = exe;
  path.erase(path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/lib/msgwav/" + name;
}

}  // namespace

MsgwavMediaConvertFn LoadEntry(const char* name, std::string& path, std::string& why) {
  path = ModulePath(name);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = handle ? reinterpret_cast<MsgwavMediaConvertFn>(dlsym(handle, kMsgwavMediaConvertSymbol)) : nullptr;
  if (!entry) {
    const char* error = dlerror();
    why = error ? error : "no entry";
  }
  return entry;
}

}  // namespace media_client_system
