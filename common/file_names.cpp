#include "file_names.h"

#include "convert.h"

namespace {

// Devices show names of at most this many characters.
constexpr int kMaxBaseNameChars = 12;

std::size_t AfterLastSeparator(std::string_view path, PathStyle style) {
  std::string_view separators = style == PathStyle::Posix     ? "/"
                                : style == PathStyle::Windows ? "\\:"
                                                              : "\\/:";
  std::size_t at = path.find_last_of(separators);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Cuts by characters, not bytes: a UTF-8 continuation byte never starts one.
std::string_view FirstChars(std::string_view text, int count) {
  std::size_t i = 0;
  for (int seen = 0; i < text.size(); ++i) {
    bool startsChar = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (startsChar && seen++ == count) break;
  }
  return text.substr(0, i);
}

struct SplitName {
  std::string_view directory;
  std::string_view base;  // without the last extension, cut to length
};

SplitName Split(std::string_view path, PathStyle style) {
  std::size_t nameStart = AfterLastSeparator(path, style);
  std::string_view name = path.substr(nameStart);
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return {path.substr(0, nameStart), FirstChars(name, kMaxBaseNameChars)};
}

}  // namespace

std::string ExtractFileName(std::string_view path, PathStyle style) {
  return std::string(path.substr(AfterLastSeparator(path, style)));
}

std::string ExtractFilePath(std::string_view path, PathStyle style) {
  return std::string(path.substr(0, AfterLastSeparator(path, style)));
}

std::string LowerExtension(std::string_view path, PathStyle style) {
  std::string_view name = path.substr(AfterLastSeparator(path, style));
  std::size_t dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

std::string MakeDeviceFileName(std::string_view path, int device, PathStyle style) {
  SplitName split = Split(path, style);
  std::string base(split.base);
  for (char& c : base) {
    // Bytes of UTF-8 multi-byte characters are all above 0x7F, so they stay.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '?') c = '_';
  }
  return std::string(split.directory) + base + (device == dfTR62XX ? ".tr" : ".mb");
}

std::string MakeAudioFileName(std::string_view path, std::string_view extension, PathStyle style) {
  SplitName split = Split(path, style);
  return std::string(split.directory) + std::string(split.base) + "." + std::string(extension);
}

std::string MakeWavFileName(std::string_view path, PathStyle style) { return MakeAudioFileName(path, "wav", style); }
