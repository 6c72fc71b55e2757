// Files named by UTF-8 paths, which is how every path is held inside the
// program. Windows reads narrow paths in its ANSI code page, so there they are
// widened to UTF-16 at the system's boundary.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// std::fopen for a UTF-8 path.
std::FILE* OpenFile(std::string_view path, const char* mode);

// A std::filesystem::path from a UTF-8 path and back; constructed from a
// plain string, the path would take the ANSI code page on Windows.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) { return std::u8string(utf8.begin(), utf8.end()); }
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

#ifdef _WIN32
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
#endif
