// The media module as the front ends reach it (media_module.h says why it is
// a module): loaded the first time a chain needs it, then called. posix/ and
// windows/ each load it.
#pragma once

#include <cstdio>

#include "chain.h"
#include "media_failure.h"

// Whether the module is there and loads; it is loaded the first time this
// or RunInMediaModule is asked.
bool MediaModuleLoads();

// Runs a chain that needs the module (Chain::NeedsMedia); the runner
// (conversion_runner.h) is its caller. A module that cannot be loaded is
// convReadError with MediaReason::ModuleMissing.
MediaFailure RunInMediaModule(const Conversion& conversion, const Chain& chain, std::FILE* input,
                              std::FILE* output, std::FILE* log);
