#include "console.h"

// The shell has expanded them.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& paths) { return paths; }

// Terminals here show UTF-8 as it is.
void WriteText(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }
