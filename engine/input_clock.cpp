#include "input_clock.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "vector_clones.h"

// Rounding by adding 2^52 needs each sum rounded to a double, not held wider.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles");

namespace {

// The frames of instants that all lie within one series: each is
// start + k * stride, the estimate of k rounded to the nearest whole number
// is k or k - 1, and one exact test settles which. Whole numbers are made by
// adding and taking away 2^52, so the loop runs in vector registers.
VECTOR_CLONES
void LocateInSeries(double start, double stride, double perStride, std::uint64_t first, const double* at,
                    int count, std::uint64_t* frames, double* instants) {
  constexpr double kWhole = 0x1p52;
  for (int i = 0; i < count; ++i) {
    double estimate = std::max(at[i] - start, 0.0) * perStride;
    double k = (estimate + kWhole) - kWhole;
    k += start + k * stride < at[i] ? 1.0 : 0.0;
    instants[i] = start + k * stride;
    frames[i] = first + (std::bit_cast<std::uint64_t>(k + kWhole) - std::bit_cast<std::uint64_t>(kWhole));
  }
}

}  // namespace

int InputClock::Locate(const double* at, int count, std::uint64_t lastFrame, std::uint64_t* frames,
                       double* instants) {
  int done = 0;
  while (done < count) {
    while (at[done] > last_) {
      // Any frame of a later series lies beyond lastFrame: leave the series as it is.
      if (first_ + count_ > lastFrame) return done;
      Enter(first_ + count_, last_ + period_);
    }
    int end = count;
    if (at[end - 1] > last_) end = static_cast<int>(std::upper_bound(at + done, at + count, last_) - at);
    LocateInSeries(start_, stride_, perStride_, first_, at + done, end - done, frames + done,
                   instants + done);
    if (frames[end - 1] > lastFrame) {
      return static_cast<int>(std::upper_bound(frames + done, frames + end, lastFrame) - frames);
    }
    done = end;
  }
  return done;
}

void InputClock::Enter(std::uint64_t frame, double instant) {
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
