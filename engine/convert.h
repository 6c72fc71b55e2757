// The conversion engine's entry; conversion.h holds the types it speaks.
#pragma once

#include <cstdio>

#include "conversion.h"

// Converts the whole of `input` into `output`, both opened by the caller in
// binary mode and left open, through the engine's own chain: towards a
// device the window's WAV reader and rate converter, with the gain of
// normalize where the settings ask for it; off a device the window's 16-bit
// WAV file. A conversion that needs the media module (ChooseChain says which
// do) gets convUnknownCodec. The progress and total-time lines go to `log`:
// standard output unless told, nowhere when null. Safe to run on several
// threads at once.
ConvResult ConvertFile(std::FILE* input, std::FILE* output, const Conversion& conversion, std::FILE* log = stdout);
