// How many samples of a conversion towards a message file saturated: a
// recording louder than 16 bits hold, two loud channels added, or a gain.
// Counted where the values become samples, so that the user can be told.
#pragma once

#include <cstdint>

struct ClipCount {
  std::uint64_t clipped = 0;
  std::uint64_t samples = 0;  // of all made
};

// Whether saturating `value` changed it beyond what truncation toward zero
// does: a fraction of a step over full scale is no clipping.
inline bool Clips(double value) { return value >= 32768.0 || value <= -32769.0; }
