// Where msgwav keeps an output while it converts: ".OUTPUT.XXXXXX" beside it.
#pragma once

#include <string>

#include "scratch_dir.h"

// Whether msgwav's temporary file for `output` is in `dir`.
bool HasTemporaryFile(const ScratchDir& dir, const std::string& output);
// The same after waiting up to ten seconds for it to appear.
bool WaitForTemporaryFile(const ScratchDir& dir, const std::string& output);
