#include "input_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Every instant made the plain way, by adding the period frame after frame,
// must be found as the frame at or after itself, and the double just above
// it must land on the next frame. That pins down each series and each
// change of binade, halfway roundings included.
void CheckEveryInstant(std::uint32_t rate, std::uint64_t frames) {
  SCOPED_TRACE(rate);
  const double period = 1.0 / rate;
  InputClock atInstant(period);
  InputClock justAbove(period);
  double clockIn = period;
  for (std::uint64_t n = 1; n <= frames; ++n) {
    double found = 0.0;
    ASSERT_EQ(atInstant.FrameAtOrAfter(clockIn, found), n);
    ASSERT_EQ(found, clockIn);
    double next = clockIn + period;
    ASSERT_EQ(justAbove.FrameAtOrAfter(std::nextafter(clockIn, 2 * next), found), n + 1);
    ASSERT_EQ(found, next);
    clockIn = next;
  }
}

TEST(InputClock, FindsEveryInstantThatAdditionMakes) {
  // Low and high rates, band edges, odd rates whose period rounds halfway
  // in some binades, and the 32-bit extremes.
  for (std::uint32_t rate : {1u, 3u, 7u, 4000u, 7999u, 8001u, 11025u, 12345u, 16001u, 22050u, 32000u, 44100u,
                             48000u, 96000u, 192000u, 1000003u, 4294967295u}) {
    CheckEveryInstant(rate, 1u << 18);
  }
}

TEST(InputClock, StaysExactOverLongFiles) {
  // Up to 2^24 frames: clocks past 380 s at 44.1 kHz, 2100 s at 8001 Hz.
  for (std::uint32_t rate : {8001u, 44100u}) CheckEveryInstant(rate, 1u << 24);
}

TEST(InputClock, OutputInstantsMeetTheirFrames) {
  // The way the resampler asks: output instants made by adding 1/8000,
  // each given the first frame whose instant has not passed it.
  for (std::uint32_t rate : {4000u, 11025u, 44100u}) {
    SCOPED_TRACE(rate);
    const double period = 1.0 / rate;
    InputClock clock(period);
    double clockIn = period;
    std::uint64_t n = 1;
    double clockOut = 0.0;
    for (int j = 0; j < 3000000; ++j) {
      while (clockIn < clockOut) {
        clockIn += period;
        ++n;
      }
      double found = 0.0;
      ASSERT_EQ(clock.FrameAtOrAfter(clockOut, found), n);
      ASSERT_EQ(found, clockIn);
      clockOut += 0.000125;
    }
  }
}

}  // namespace
