#include "speech_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// `seconds` of a 1 kHz tone at `amplitude` (16-bit units), then as long of
// silence where `pauses`, and again.
std::vector<double> Tone(double amplitude, double seconds, bool pauses, std::uint32_t rate) {
  std::vector<double> values;
  for (int part = 0; part < 4; ++part) {
    const bool sounding = !pauses || part % 2 == 0;
    for (std::uint32_t i = 0; i < seconds * rate; ++i)
      values.push_back(sounding ? amplitude * std::sin(2 * kPi * 1000.0 * i / rate) : 0.0);
  }
  return values;
}

double Measure(const std::vector<double>& values, std::uint32_t rate) {
  SpeechLevelMeter meter(rate);
  std::vector<std::int16_t> unused(values.size());
  meter(values.data(), static_cast<int>(values.size()), unused.data());
  return meter.ActiveLevel();
}

// A tone's active level is its RMS level (a sine's is 3 dB below its peak's)
// within the half decibel that P.56's own tool interpolates to; pauses do
// not lower it, beyond the 200 ms of hangover each adds; silence has none.
TEST(SpeechLevel, IsTheLevelWhileActiveWhateverThePauses) {
  for (double dbov : {-6.0, -26.0, -40.0}) {
    const double amplitude = 32768 * std::sqrt(2.0) * std::pow(10, dbov / 20);
    for (std::uint32_t rate : {8000u, 16000u, 48000u}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << dbov << " dBov");
      EXPECT_NEAR(Measure(Tone(amplitude, 1, false, rate), rate), dbov, 0.5);
    }
    EXPECT_NEAR(Measure(Tone(amplitude, 10, true, 8000), 8000), dbov, 0.5) << dbov << " dBov, pausing";
  }
  EXPECT_EQ(Measure(std::vector<double>(8000, 0.0), 8000), SpeechLevelMeter::kSilence);
}

}  // namespace
