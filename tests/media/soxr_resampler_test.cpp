// The high-quality rate converter against the goals it is chosen for: tones
// at -6 dBFS and 44.1 kHz, through it to A-law codes and back.
#include "soxr_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "alaw.h"

namespace {

// A source of given values, as any source stage hands them out.
class VectorSource {
 public:
  using Value = double;
  explicit VectorSource(std::vector<double> values, std::size_t block = kBlockFrames)
      : values_(std::move(values)), block_(block) {}
  int Read(double* out) {
    int count = static_cast<int>(std::min(block_, values_.size() - at_));
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(at_), count, out);
    at_ += count;
    return count;
  }
  std::uint32_t Unread() const { return static_cast<std::uint32_t>(values_.size() - at_); }
  ConvResult Result() const { return convOk; }

 private:
  std::vector<double> values_;
  std::size_t block_;
  std::size_t at_ = 0;
};
static_assert(FrameSource<VectorSource, double>);

struct Collect {
  std::vector<std::int16_t> samples;
  void operator()(const std::int16_t* s, int count) { samples.insert(samples.end(), s, s + count); }
  bool Failed() const { return false; }
};

// One second of a tone at `hz`, -6 dBFS, at 44.1 kHz, through --hq's chain
// to A-law and back.
std::vector<std::int16_t> ThroughMb(double hz) {
  constexpr double kRate = 44100;
  std::vector<double> tone(44100);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 16384 * std::sin(2 * std::numbers::pi * hz * i / kRate);
  VectorSource source(tone);
  engine_io::Log log(nullptr);
  engine_io::FrameProgress progress(log, static_cast<std::uint32_t>(tone.size()));
  Collect out;
  EXPECT_EQ(ResampleHq(source, 44100, kDeviceRate, progress, out, Truncate{}), convOk);
  for (std::int16_t& s : out.samples) s = ALawExpandSample(ALawCompressSample(s));
  return out.samples;
}

// dBFS of a sine's amplitude, measured away from the ends, where the filter settles.
double ToneLevel(const std::vector<std::int16_t>& s, double hz) {
  double re = 0, im = 0;
  std::size_t from = 800, to = s.size() - 800;
  for (std::size_t i = from; i < to; ++i) {
    re += s[i] * std::cos(2 * std::numbers::pi * hz * i / 8000);
    im += s[i] * std::sin(2 * std::numbers::pi * hz * i / 8000);
  }
  double amplitude = 2 * std::hypot(re, im) / static_cast<double>(to - from);
  return 20 * std::log10(amplitude / 32768);
}

// dBFS of what is there, as the peak of a sine of the same power: a
// full-scale sine reads 0 dBFS.
double RmsLevel(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (std::size_t i = 800; i < s.size() - 800; ++i) sum += static_cast<double>(s[i]) * s[i];
  return 20 * std::log10(std::sqrt(2 * sum / static_cast<double>(s.size() - 1600)) / 32768);
}

TEST(SoxrResampler, KeepsTheTelephoneBandLevel) {
  for (double hz : {300.0, 1000.0, 2000.0, 3000.0, 3400.0}) {
    std::vector<std::int16_t> out = ThroughMb(hz);
    EXPECT_NEAR(out.size(), 8000u, 2u);
    EXPECT_NEAR(ToneLevel(out, hz), -6.0, 0.5) << hz << " Hz";
  }
}

TEST(SoxrResampler, FoldsNothingBackFromAboveTheBand) {
  for (double hz : {4400.0, 5000.0, 6000.0, 8000.0, 11025.0, 15000.0, 20000.0}) {
    EXPECT_LT(RmsLevel(ThroughMb(hz)), -66.0) << hz << " Hz";
  }
}

TEST(SoxrResampler, SameSamplesWhateverTheBlocks) {
  // The filter's state carries across reads: one block or many, the same samples.
  std::vector<double> values(100000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 20000 * std::sin(i * 0.01 * (1 + i * 1e-5));
  auto run = [&](std::uint32_t rate, std::size_t block) {
    VectorSource source(values, block);
    engine_io::Log log(nullptr);
    engine_io::FrameProgress progress(log, static_cast<std::uint32_t>(values.size()));
    Collect out;
    EXPECT_EQ(ResampleHq(source, rate, kDeviceRate, progress, out, Truncate{}), convOk);
    return out.samples;
  };
  for (std::uint32_t rate : {4000u, 8000u, 11025u, 48000u, 96000u}) {
    SCOPED_TRACE(rate);
    std::vector<std::int16_t> whole = run(rate, kBlockFrames);
    EXPECT_NEAR(static_cast<double>(whole.size()), values.size() * 8000.0 / rate, 2.0);
    EXPECT_EQ(run(rate, 777), whole);
  }
}

}  // namespace

namespace {

// The page asks Takes before it runs the converter, as it cannot catch a throw.
TEST(SoxrResampler, TakesTheRatesItConvertsAndNoOthers) {
  for (double rate : {4000.0, 8000.0, 44100.0, 192000.0}) {
    EXPECT_TRUE(SoxrResampler::Takes(rate)) << rate;
    EXPECT_NO_THROW(SoxrResampler{rate});
  }
  for (double rate : {0.0, -8000.0}) {
    EXPECT_FALSE(SoxrResampler::Takes(rate)) << rate;
    EXPECT_THROW(SoxrResampler{rate}, std::runtime_error);
  }
}

}  // namespace
