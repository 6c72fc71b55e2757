/*
 * Runs an engine source through libsoxr and gathers the level and the clipping counts into one
 * result.
 */
#include "resample_chain.h"

#include <exception>

#include "to_device.h"

MediaFailure ResampleEngineSource(const Conversion& conversion, const Chain& chain, std::FILE* input,
                                  std::FILE* output, engine_io::Log& log) {
  LevelOutcome level;
  ClipCount clipping;
  MediaFailure result;
  try {
    result.code = ConvertFromEngineSource(input, output, conversion.MessageFile(), chain, SoxrVeryHigh{}, log,
                                          &level, &clipping);
  } catch (const std::exception& e) {
    // A fresh failure: the level and the counts gathered so far are dropped.
    return {.code = convWriteError, .reason = MediaReason::HqFailed, .detail = e.what()};
  }
  // Copied whatever the code is, so check `code` first.
  result.level = level.level;
  result.lowered = level.lowered;
  result.clipped = clipping.clipped;
  result.samples = clipping.samples;
  return result;
}
