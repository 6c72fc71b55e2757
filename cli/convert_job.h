// One conversion of the command line, from the checks of its two paths to the
// output in place.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "options.h"

struct JobSettings {
  bool force = false;         // replace an existing output
  mode_t newFileMode = 0644;  // permission bits of an output that did not exist
};

struct JobOutcome {
  bool ok = false;
  std::string error;  // one line, when not ok
};

// The engine's progress lines go to `log`, or nowhere when it is nullptr.
JobOutcome ConvertJob(const Job& job, const JobSettings& settings, std::FILE* log);

// 0666 without the bits of the process's umask, as fopen would create a file.
// Reads the umask by setting it: call before any other thread runs.
mode_t DefaultNewFileMode();
