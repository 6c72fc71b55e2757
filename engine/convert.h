// The conversion engine's entries; conversion.h and chain.h hold the types
// they speak.
#pragma once

#include <cstdio>

#include "chain.h"
#include "clipping.h"
#include "conversion.h"

// The window's own conversion of the whole of `input` into `output`, both
// opened by the caller in binary mode and left open: towards a device its
// WAV reader, rate converter and the device's encoder; off a device its
// 16-bit WAV file. The progress and total-time lines go to `log`: standard
// output unless told, nowhere when null. Safe to run on several threads at
// once.
ConvResult ConvertFile(std::FILE* input, std::FILE* output, Direction direction, DeviceFormat device,
                       std::FILE* log = stdout);

// Runs `chain` for `conversion` as ConvertFile runs its own: any chain that
// needs no media module (Chain::NeedsMedia), the window's with the gain of
// normalize among them. Any other chain gets convUnknownCodec. Towards a
// message file, `clipping` (where given) counts the samples that clipped.
ConvResult RunEngineChain(const Conversion& conversion, const Chain& chain, std::FILE* input,
                          std::FILE* output, std::FILE* log, ClipCount* clipping = nullptr);
