// The command line as the user's shell hands it over and shows what msgwav
// says. posix/ and windows/ each implement it: a POSIX shell expands
// wildcards and shows UTF-8 as it is; cmd.exe and PowerShell do neither.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sentences.h"

// Each path with "*" or "?" in its file name replaced by the files it
// matches, sorted; a pattern that matches none stays as it is. Only on
// Windows: elsewhere the shell has done it.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& paths);

// Writes UTF-8 `text` to stdout or stderr so that the user can read it: on a
// Windows console as characters, everywhere else as the bytes themselves.
void WriteText(std::FILE* stream, std::string_view text);

// The language msgwav speaks to its user: Russian where the user's is, else
// English. On POSIX the locale's (the first set of LC_ALL, LC_MESSAGES and
// LANG); on Windows the user's interface language.
Language UserLanguage();
