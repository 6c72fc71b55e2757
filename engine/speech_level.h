// The active speech level of ITU-T P.56, method B: the level of a signal
// while someone speaks, in dBov (0 dBov: a square wave at full scale).
#pragma once

#include <array>
#include <cstdint>

class SpeechLevelMeter {
 public:
  // For values at `rate` Hz, in 16-bit units.
  explicit SpeechLevelMeter(std::uint32_t rate);

  // Measures `count` values; a chain's finish stage, whose samples are not
  // for encoding.
  void operator()(const double* values, int count, std::int16_t* samples);

  // The level; kSilence where nothing was active.
  double ActiveLevel() const;
  // The largest magnitude measured, in 16-bit units.
  double Peak() const { return peak_ * 32768.0; }

  static constexpr double kSilence = -100.0;

 private:
  static constexpr int kThresholds = 15;  // from one 16-bit step up to half the full scale, a factor 2 apart

  double smoothing_;       // of the two envelope stages, whose time constant is 30 ms
  std::int64_t hangover_;  // 200 ms of samples
  double p_ = 0, q_ = 0;   // the envelope, after its first stage and its second
  double energy_ = 0;
  double peak_ = 0;
  std::array<std::int64_t, kThresholds> active_{};  // samples active above each threshold
  std::array<std::int64_t, kThresholds> quiet_;     // samples since the envelope fell below each
  std::array<double, kThresholds> thresholds_;
};
