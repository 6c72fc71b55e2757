// Files named by UTF-8 paths, which is how every path is held inside the
// program. Windows reads narrow paths in its ANSI code page, so there they are
// widened to UTF-16 at the system's boundary.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// std::fopen for a UTF-8 path.
std::FILE* OpenFile(std::string_view path, const char* mode);

#ifdef _WIN32
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
#endif
