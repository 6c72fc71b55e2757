#include "console.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "paths.h"
#include "utf8_files.h"

namespace {

constexpr PathStyle kStyle = PathStyle::WindowsAnySlash;

bool IsPattern(const std::string& path) {
  return ExtractFileName(path, kStyle).find_first_of("*?") != std::string::npos;
}

// The files `pattern` matches, as cmd's "for" takes them: no directories,
// nothing hidden. A file's short 8.3 name matches as well as its long one.
std::vector<std::string> Matches(const std::string& pattern) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(Widen(pattern).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::vector<std::wstring> names;
  do {
    if (!(found.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
      names.push_back(found.cFileName);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // In the order Windows' file systems keep names: by code unit, ignoring case.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  std::string directory = ExtractFilePath(pattern, kStyle);
  std::vector<std::string> paths;
  for (const std::wstring& name : names) paths.push_back(directory + Narrow(name));
  return paths;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& paths) {
  std::vector<std::string> expanded;
  for (const std::string& path : paths) {
    std::vector<std::string> matches = IsPattern(path) ? Matches(path) : std::vector<std::string>{};
    if (matches.empty()) {
      expanded.push_back(path);
    } else {
      expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
  }
  return expanded;
}

void WriteText(std::FILE* stream, std::string_view text) {
  auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (!GetConsoleMode(console, &mode)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  // A console would read bytes in its own code page; UTF-16 it shows as it is.
  std::fflush(stream);
  std::wstring characters = Widen(text);
  DWORD written;
  WriteConsoleW(console, characters.data(), static_cast<DWORD>(characters.size()), &written, nullptr);
}

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
}
