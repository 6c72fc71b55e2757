// One conversion of the command line, from the checks of its two paths to the
// output in place.
#pragma once

#include <cstdio>
#include <string>

#include "options.h"

struct JobOutcome {
  bool ok = false;
  std::string error;   // one line, when not ok
  std::string notice = {};  // one line the user must see even with -q, when ok
};

// The engine's progress lines go to `log`, or nowhere when it is nullptr.
// Failures are told in `language`, but with --strict in the window's words.
JobOutcome ConvertJob(const Job& job, bool force, Language language, std::FILE* log);
