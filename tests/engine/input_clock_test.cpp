#include "input_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

std::uint64_t FrameAtOrAfter(InputClock& clock, double at, double& instant) {
  std::uint64_t frame = 0;
  EXPECT_EQ(clock.Locate(&at, 1, UINT64_MAX, &frame, &instant), 1);
  return frame;
}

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
    ASSERT_EQ(FrameAtOrAfter(atInstant, clockIn, found), n);
    ASSERT_EQ(found, clockIn);
    double next = clockIn + period;
    ASSERT_EQ(FrameAtOrAfter(justAbove, std::nextafter(clockIn, 2 * next), found), n + 1);
    ASSERT_EQ(found, next);
    clockIn = next;
  }
}

TEST(InputClock, FindsEveryInstantThatAdditionMakes) {
  // Low and high rates, band edges, odd rates whose period rounds halfway
  // in some binades, powers of two whose period is exact, and the 32-bit
  // extremes.
  for (std::uint32_t rate : {1u, 3u, 7u, 4000u, 7999u, 8001u, 11025u, 12345u, 16001u, 16384u, 22050u, 32000u,
                             44100u, 48000u, 65536u, 96000u, 192000u, 1000003u, 4294967295u}) {
    CheckEveryInstant(rate, 1u << 18);
  }
}

TEST(InputClock, StaysExactOverLongFiles) {
  // Up to 2^24 frames: clocks past 380 s at 44.1 kHz, 2100 s at 8001 Hz.
  for (std::uint32_t rate : {8001u, 44100u}) CheckEveryInstant(rate, 1u << 24);
}

TEST(InputClock, OutputInstantsMeetTheirFrames) {
  // The way the resampler asks: output instants made by adding 1/8000, in
  // batches that stop at the newest frame read and start again from there.
  for (std::uint32_t rate : {4000u, 11025u, 44100u}) {
    SCOPED_TRACE(rate);
    const double period = 1.0 / rate;
    InputClock clock(period);
    double clockIn = period;
    std::uint64_t n = 1;
    double clockOut = 0.0;    // the plain way
    double batchStart = 0.0;  // the resampler's way
    std::uint64_t lastFrame = 1;
    for (int batches = 0; batches < 40000; ++batches) {
      double at[64];
      double instants[64];
      std::uint64_t frames[64];
      double next = batchStart;
      for (double& instant : at) {
        instant = next;
        next += 0.000125;
      }
      lastFrame += 3 + batches % 500;  // blocks of varied length
      int found = clock.Locate(at, 64, lastFrame, frames, instants);
      for (int i = 0; i < found; ++i) {
        while (clockIn < clockOut) {
          clockIn += period;
          ++n;
        }
        ASSERT_EQ(at[i], clockOut);
        ASSERT_EQ(frames[i], n);
        ASSERT_EQ(instants[i], clockIn);
        clockOut += 0.000125;
      }
      // It stopped at the first sample beyond the newest frame.
      if (found < 64) {
        while (clockIn < at[found]) {
          clockIn += period;
          ++n;
        }
        ASSERT_GT(n, lastFrame);
      }
      batchStart = found < 64 ? at[found] : next;
    }
  }
}

}  // namespace
