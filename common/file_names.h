// Splitting paths and proposing output names. Shared by the window and the
// command line so that both propose the same file.
#pragma once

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
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// What follows the last separator; the whole path when there is none.
std::string ExtractFileName(std::string_view path, PathStyle style = kNativePathStyle);

// Everything up to and including the last separator; empty when there is none.
std::string ExtractFilePath(std::string_view path, PathStyle style = kNativePathStyle);

// What follows the file name's last ".", with A-Z made a-z; empty when there
// is no dot.
std::string LowerExtension(std::string_view path, PathStyle style = kNativePathStyle);

// Same directory, base name without its last extension cut to 12 characters,
// blanks, control characters and "?" made "_", then ".tr" (dfTR62XX) or ".mb".
std::string MakeDeviceFileName(std::string_view path, int device,
                               PathStyle style = kNativePathStyle);

// Same directory, base name without its last extension cut to 12 characters,
// then ".wav".
std::string MakeWavFileName(std::string_view path, PathStyle style = kNativePathStyle);

// The same with another extension ("mp3", without the dot), for the command
// line's other audio formats.
std::string MakeAudioFileName(std::string_view path, std::string_view extension,
                              PathStyle style = kNativePathStyle);
