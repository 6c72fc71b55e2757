// One conversion of the command line, from the checks of its two paths to the
// output in place.
#pragma once

#include <cstdio>
#include <string>

#include "options.h"

struct JobSettings {
  bool force = false;      // replace an existing output
  bool strict = false;     // only the window's conversions
  bool hq = false;         // libsoxr's rate converter towards a device
  bool normalize = false;  // the loudest moment to -1 dBFS towards a device
};

struct JobOutcome {
  bool ok = false;
  std::string error;  // one line, when not ok
};

// The engine's progress lines go to `log`, or nowhere when it is nullptr.
JobOutcome ConvertJob(const Job& job, const JobSettings& settings, std::FILE* log);
