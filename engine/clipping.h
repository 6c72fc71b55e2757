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

// The samples that clipped among `count` just made from `values`. Only a
// block that reaches full scale is looked at value by value: most never do,
// and the cheap look over the samples is all they cost.
inline int ClippedIn(const double* values, const std::int16_t* samples, int count) {
  int rail = 0;
  for (int i = 0; i < count; ++i) rail |= (samples[i] == INT16_MAX) | (samples[i] == INT16_MIN);
  if (!rail) return 0;
  int clipped = 0;
  for (int i = 0; i < count; ++i) clipped += Clips(values[i]);
  return clipped;
}
