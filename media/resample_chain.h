// The module's chains that need libsoxr alone: the engine's own source (a
// WAV or GSM WAV file it reads) towards a message file. The rate module runs
// only these, without FFmpeg's hundred-odd libraries, whose loading is most
// of a short conversion's time; the media module runs them the same way.
#pragma once

#include <cstdio>

#include "chain.h"
#include "conversion.h"
#include "media_failure.h"
#include "soxr_resampler.h"
#include "stream_io.h"

// libsoxr as --hq sets it up.
struct SoxrVeryHigh {
  template <class Source, class Out, class Finish>
  ConvResult operator()(Source& source, std::uint32_t rate, std::uint32_t outputRate,
                        engine_io::FrameProgress& progress, Out& out, Finish& finish) const {
    return ResampleHq(source, rate, outputRate, progress, out, finish);
  }
};

// Runs such a chain; the result tells the speech level reached and the
// samples that clipped, or that libsoxr could not be set up.
MediaFailure ResampleEngineSource(const Conversion& conversion, const Chain& chain, std::FILE* input,
                                  std::FILE* output, engine_io::Log& log);
