#include <windows.h>

#include <string>

#include "media_module.h"
#include "utf8_files.h"

namespace media_client_system {

namespace {

// Beside the running program, as the installer and the zip place it.
std::wstring ModulePath(const char* name) {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + Widen(name);
}

std::string SystemWords(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text ? text : L"", length);
  LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) words.pop_back();
  return words.empty() ? "error " + std::to_string(error) : Narrow(words);
}

}  // namespace

MsgwavMediaConvertFn LoadEntry(const char* name, std::string& path, std::string& why) {
  const std::wstring wide = ModulePath(name);
  path = Narrow(wide);
  // Only from the program's own folder and the system's: never from the
  // current directory or PATH, where anyone may have put a DLL of that name.
  HMODULE module =
      LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  auto entry = module ? reinterpret_cast<MsgwavMediaConvertFn>(
                            reinterpret_cast<void*>(GetProcAddress(module, kMsgwavMediaConvertSymbol)))
                      : nullptr;
  if (!entry) why = SystemWords(GetLastError());
  return entry;
}

}  // namespace media_client_system
