// The chains that only the media module runs, as ChooseChain chose them:
// towards a device from any recording, through the standard or libsoxr's
// rate converter, at its own level or normalised; off a device into another
// format's encoder.
#pragma once

#include <cstdio>

#include "chain.h"
#include "media_failure.h"

// Both streams are opened by the caller in binary mode and left open; the
// input is seekable and read from its start. The lines on `log` (nowhere
// when null) are those the engine prints for the same conversion.
MediaFailure RunMediaChain(const Conversion& conversion, const Chain& chain, std::FILE* input, std::FILE* output,
                           std::FILE* log);
