// One conversion of the command line, from the checks of its two paths to the
// output in place.
#pragma once

#include <cstdio>
#include <string>

#include "options.h"

struct JobOutcome {
  bool ok = false;
  std::string error;  // one line, when not ok
};

// The engine's progress lines go to `log`, or nowhere when it is nullptr.
JobOutcome ConvertJob(const Job& job, const JobSettings& settings, std::FILE* log);
