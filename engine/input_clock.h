// The instants of the input frames, exactly as adding the input period again
// and again makes them, found without making them one by one.
#pragma once

#include <algorithm>
#include <cmath>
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

  // The first frame whose instant is at or after `at`, and that instant.
  // `at` must not decrease from one call to the next.
  std::uint64_t FrameAtOrAfter(double at, double& instant) {
    while (at > last_) Enter(first_ + count_, last_ + period_);
    // Every instant of the series is start + k * stride, exact in doubles:
    // all three are whole numbers of units below 2^53. The estimate of k
    // rounds to the nearest, so k or k + 1 is the frame.
    double estimate = std::max(at - start_, 0.0) * perStride_;
    auto k = static_cast<std::int64_t>(estimate + 0.5);
    k += start_ + static_cast<double>(k) * stride_ < at;  // no branch: either way is as likely
    instant = start_ + static_cast<double>(k) * stride_;
    return first_ + static_cast<std::uint64_t>(k);
  }

 private:
  static constexpr std::int64_t kBinadeEnd = std::int64_t{1} << 53;  // units in a binade's top

  // Starts the series of the binade that holds `instant`, the instant of `frame`.
  void Enter(std::uint64_t frame, double instant) {
    int exponent = 0;
    std::frexp(instant, &exponent);  // instant lies in [2^(exponent-1), 2^exponent)
    const double unit = std::ldexp(1.0, exponent - 53);
    const auto startUnits = static_cast<std::int64_t>(instant / unit);
    const double units = period_ / unit;
    const double whole = std::floor(units);
    const double fraction = units - whole;
    auto strideUnits = static_cast<std::int64_t>(whole);
    std::int64_t count = 0;
    if (fraction < 0.5) {
      count = 0;
    } else if (fraction > 0.5) {
      strideUnits += 1;
    } else if (startUnits % 2 != 0) {
      count = 1;  // the halfway sum from an odd count: this instant stands alone
    } else if (strideUnits % 2 != 0) {
      strideUnits += 1;
    }
    // Frames stay below 2^32 and the period is at least 2^-33 of any of their
    // instants, so the stride is never zero.
    if (count == 0) count = (kBinadeEnd - 1 - startUnits) / strideUnits + 1;
    first_ = frame;
    count_ = static_cast<std::uint64_t>(count);
    start_ = instant;
    stride_ = static_cast<double>(strideUnits) * unit;
    perStride_ = 1.0 / stride_;
    last_ = static_cast<double>(startUnits + (count - 1) * strideUnits) * unit;
  }

  double period_;
  std::uint64_t first_ = 0;  // the frame at start_
  std::uint64_t count_ = 0;  // frames in the series
  double start_ = 0.0;       // the series' first instant
  double stride_ = 0.0;      // from one frame's instant to the next
  double perStride_ = 0.0;
  double last_ = 0.0;        // the series' last instant, within the binade
};
