// Splitting a path into its directory and its file name, as each system
// writes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Which characters end a path's directory part.
enum class PathStyle {
  Posix,            // "/"
  Windows,          // "\" and ":", as the window splits paths
  WindowsAnySlash,  // "\", "/" and ":", as Windows itself reads a path
};

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
inline constexpr PathStyle kSystemPathStyle = PathStyle::WindowsAnySlash;  // as the system opens it
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
inline constexpr PathStyle kSystemPathStyle = PathStyle::Posix;
#endif

// What follows the last separator; the whole path when there is none.
std::string ExtractFileName(std::string_view path, PathStyle style = kNativePathStyle);

// Everything up to and including the last separator; empty when there is none.
std::string ExtractFilePath(std::string_view path, PathStyle style = kNativePathStyle);

// What follows the file name's last ".", with A-Z made a-z; empty when there
// is no dot.
std::string LowerExtension(std::string_view path, PathStyle style = kNativePathStyle);

// Where the file name starts in `path`.
std::size_t FileNameStart(std::string_view path, PathStyle style = kNativePathStyle);
