#include "file_names.h"

#include <limits>
#include <string>

#include "formats.h"

namespace {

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

SplitName Split(std::string_view path, PathStyle style, int chars) {
  std::size_t nameStart = FileNameStart(path, style);
  std::string_view name = path.substr(nameStart);
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return {path.substr(0, nameStart), FirstChars(name, chars)};
}

// Same directory, base name cut, then the format's extension; for a device's
// file, blanks, control characters and "?" made "_" (the devices' menus show
// no others).
std::string MakeFileName(std::string_view path, const FormatInfo& format, PathStyle style, int chars) {
  SplitName split = Split(path, style, chars);
  std::string base(split.base);
  if (format.deviceMessage) {
    for (char& c : base) {
      // Bytes of UTF-8 multi-byte characters are all above 0x7F, so they stay.
      if (static_cast<unsigned char>(c) <= 0x20 || c == '?') c = '_';
    }
  }
  return std::string(split.directory) + base + "." + std::string(format.extension);
}

}  // namespace

int BaseNameChars(const Conversion& conversion) {
  return Info(conversion.from).deviceMessage || Info(conversion.to).deviceMessage ? kMaxBaseNameChars
                                                                                  : std::numeric_limits<int>::max();
}

std::string ProposedOutput(std::string_view path, const Conversion& conversion, PathStyle style) {
  return MakeFileName(path, Info(conversion.to), style, BaseNameChars(conversion));
}

std::string NumberedOutput(std::string_view output, int number, PathStyle style, int chars) {
  const std::size_t nameStart = FileNameStart(output, style);
  const std::size_t dot = output.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
  const std::string_view base = output.substr(nameStart, (hasExtension ? dot : output.size()) - nameStart);
  std::string suffix = std::to_string(number);
  suffix.insert(suffix.begin(), '_');
  const int room = chars == std::numeric_limits<int>::max() ? chars : chars - static_cast<int>(suffix.size());
  std::string numbered(output.substr(0, nameStart));
  numbered.append(FirstChars(base, room > 0 ? room : 0)).append(suffix);
  if (hasExtension) numbered.append(output.substr(dot));
  return numbered;
}
