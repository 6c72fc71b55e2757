/*
 * Opens files named in UTF-8, converting to UTF-16 and back on Windows and passing the bytes to
 * fopen unchanged elsewhere.
 */
#include "utf8_files.h"

#ifdef _WIN32
#include <windows.h>

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The first call only measures. The given length holds no terminator, so none is counted: the
  // two bytes of "é" give size 1.
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), size,
                      nullptr, nullptr);
  return narrow;
}

std::FILE* OpenFile(std::string_view path, const char* mode) {
  return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}
#else
std::FILE* OpenFile(std::string_view path, const char* mode) {
  // A string_view need not end in a null, so the copy supplies one.
  return std::fopen(std::string(path).c_str(), mode);
}
#endif
