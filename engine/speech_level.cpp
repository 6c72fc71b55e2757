#include "speech_level.h"

#include <cmath>

#include "glibc_math.h"

namespace {

constexpr double kMargin = 15.9;    // dB between a threshold and the level it finds
constexpr double kTolerance = 0.5;  // dB, as P.56's own tool interpolates

// The threshold of index j: 2^(j - 15) of full scale.
double Threshold(int j) { return std::ldexp(1.0, j - 15); }

double Db(double power) { return 10 * glibc_math::Log10(power + 1e-20); }

// Halves the interval between two (level, threshold) pairs, in dB, until the
// level lies `kMargin` above its threshold within the tolerance.
double Interpolate(double upLevel, double lowLevel, double upThreshold, double lowThreshold) {
  double tolerance = kTolerance;
  if (std::fabs(upLevel - upThreshold - kMargin) < tolerance) return upLevel;
  if (std::fabs(lowLevel - lowThreshold - kMargin) < tolerance) return lowLevel;
  double level = (upLevel + lowLevel) / 2;
  double threshold = (upThreshold + lowThreshold) / 2;
  for (int round = 1;; ++round) {
    const double off = level - threshold - kMargin;
    if (std::fabs(off) <= tolerance) return level;
    if (round >= 20) tolerance *= 1.1;  // a tolerance that cannot be met widens
    if (off > tolerance) {
      level = (upLevel + level) / 2;
      threshold = (upThreshold + threshold) / 2;
      lowLevel = level;
      lowThreshold = threshold;
    } else if (off < -tolerance) {
      level = (level + lowLevel) / 2;
      threshold = (threshold + lowThreshold) / 2;
      upLevel = level;
      upThreshold = threshold;
    }
  }
}

}  // namespace

SpeechLevelMeter::SpeechLevelMeter(std::uint32_t rate)
    : smoothing_(glibc_math::Exp(-1.0 / (rate * 0.03))),
      hangover_(static_cast<std::int64_t>(std::floor(0.2 * rate + 0.5))) {
  quiet_.fill(hangover_);  // nothing is active before the envelope first rises
  for (int j = 0; j < kThresholds; ++j) thresholds_[j] = Threshold(j);
}

void SpeechLevelMeter::operator()(const double* values, int count, std::int16_t* /*samples*/) {
  for (int i = 0; i < count; ++i) {
    const double x = values[i] / 32768.0;
    const double magnitude = x < 0 ? -x : x;
    if (magnitude > peak_) peak_ = magnitude;
    energy_ += x * x;
    p_ = smoothing_ * p_ + (1 - smoothing_) * magnitude;
    q_ = smoothing_ * q_ + (1 - smoothing_) * p_;
    for (int j = 0; j < kThresholds; ++j) {
      if (q_ >= thresholds_[j]) {
        ++active_[j];
        quiet_[j] = 0;
      } else if (quiet_[j] < hangover_) {
        ++active_[j];
        ++quiet_[j];
      }
    }
  }
}

double SpeechLevelMeter::ActiveLevel() const {
  if (active_[0] == 0) return kSilence;
  auto level = [this](int j) { return Db(energy_ / static_cast<double>(active_[j])); };
  auto threshold = [](int j) { return 20 * glibc_math::Log10(Threshold(j) + 1e-20); };
  if (level(0) - 20 * glibc_math::Log10(Threshold(0)) < kMargin) return kSilence;
  for (int j = 1; j < kThresholds; ++j) {
    if (active_[j] == 0) continue;
    if (level(j) - threshold(j) <= kMargin)
      return Interpolate(level(j), level(j - 1), threshold(j), threshold(j - 1));
  }
  return kSilence;
}
