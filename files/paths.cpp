/*
 * Cuts a path at its last separator: directory, name and extension all rest on the index
 * FileNameStart returns, so ExtractFilePath plus ExtractFileName in one style gives back the whole
 * path.
 */
#include "paths.h"

std::size_t FileNameStart(std::string_view path, PathStyle style) {
  std::string_view separators = style == PathStyle::Posix     ? "/"
                                : style == PathStyle::Windows ? "\\:"
                                                              : "\\/:";
  std::size_t at = path.find_last_of(separators);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string ExtractFileName(std::string_view path, PathStyle style) {
  return std::string(path.substr(FileNameStart(path, style)));
}

std::string ExtractFilePath(std::string_view path, PathStyle style) {
  return std::string(path.substr(0, FileNameStart(path, style)));
}

std::string LowerExtension(std::string_view path, PathStyle style) {
  std::string_view name = path.substr(FileNameStart(path, style));
  // Searching the name alone keeps a directory's dot out: "a.b/c" has no extension, while ".WAV"
  // gives "wav".
  std::size_t dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}
