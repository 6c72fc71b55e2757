#include "console.h"

#include <cstdlib>
#include <string_view>

// The shell has expanded them.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& paths) { return paths; }

// Terminals here show UTF-8 as it is.
void WriteText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

Language UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string_view(value).starts_with("ru") ? Language::Russian : Language::English;
  }
  return Language::English;
}
