// The one runner of a conversion, for every front end: it chooses the chain
// once, the only reader of the user's settings, runs it in the engine or in
// the media module, and gives back one result with its reason.
#pragma once

#include <cstdio>

#include "chain.h"
#include "conversion.h"
#include "media_failure.h"

struct ChosenChain {
  Chain chain;
  // What the window's WAV reader said of the input, where it was asked: a
  // file it refuses goes to the decoder, and keeps these words where no
  // decoder reads it either.
  ConvResult wavVerdict = convOk;
};

// Towards a device, a file that the window's WAV reader takes goes through
// it, anything else through a decoder, unless the conversion is strict: then
// the reader has it, and refuses what it cannot read as the window does.
// `input` is looked at from its start, only where that decides anything, and
// left rewound.
ChosenChain ChooseChain(const Conversion& conversion, std::FILE* input);

// What a WAV file holds, as it is read back to 16-bit WAV: GSM 06.10 (format
// 0x31), well formed or not, so that a faulty one gets its reasons; a
// well-formed G.711 WAV file (WavULaw or WavALaw); Format::Wav for anything
// else, a recording. `input` is left rewound.
Format TelephoneWavHolds(std::FILE* input);

// The chain for a recording that comes as samples from outside the engine
// and the module, as the page's greeting comes from the microphone.
Chain DecodedChain(const Conversion& conversion);

// Converts the whole of `input` into `output`, both opened by the caller in
// binary mode and left open; the input is seekable. The progress and
// total-time lines go to `log`, nowhere when null. A chain that needs the
// media module, where it cannot be loaded, is MediaReason::ModuleMissing
// with the code the engine's WAV reader gives the file, or, where the file
// was no reason to need the module, convReadError.
MediaFailure RunConversion(const Conversion& conversion, std::FILE* input, std::FILE* output, std::FILE* log);
