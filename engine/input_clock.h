// The instants of the input frames, exactly as adding the input period again
// and again makes them, found without making them one by one.
#pragma once

#include <cstdint>

// Frame n (n >= 1) stands at the double that n - 1 additions of the period to
// the period itself give. Adding one period to every frame in turn is a chain
// the processor cannot run ahead of, and at 44.1 kHz it costs more than all
// the rest of a conversion; this finds the frame due at any output instant
// directly.
//
// Within one binade every double is a whole number of that binade's units,
// and a sum that stays in the binade rounds the period to the same whole
// number of units wherever it starts: the instants form an arithmetic series
// of integers. The one exception is a period that falls exactly halfway
// between two counts of units: the first sum then rounds to an even count and
// every later sum moves by the even one of the two counts. The first instant
// of each binade comes from a real addition, so the series never has to
// describe a sum that crosses into the next binade.
class InputClock {
 public:
  explicit InputClock(double period) : period_(period) { Enter(1, period); }

  // For each of the `count` instants in `at`, which must not decrease here
  // or from one call to the next: the first frame whose instant is at or
  // after it, and that frame's instant. Stops at the first instant whose
  // frame lies beyond `lastFrame` and returns how many it found; a later call
  // may start again from that instant.
  int Locate(const double* at, int count, std::uint64_t lastFrame, std::uint64_t* frames, double* instants);

 private:
  static constexpr std::int64_t kBinadeEnd = std::int64_t{1} << 53;  // units in a binade's top

  // Starts the series of the binade that holds `instant`, the instant of `frame`.
  void Enter(std::uint64_t frame, double instant);

  double period_;
  std::uint64_t first_ = 0;  // the frame at start_
  std::uint64_t count_ = 0;  // frames in the series
  double start_ = 0.0;       // the series' first instant
  double stride_ = 0.0;      // from one frame's instant to the next
  double perStride_ = 0.0;
  double last_ = 0.0;  // the series' last instant, within the binade
};
