// The one rule by which every source (the WAV reader, FFmpeg's decoders, the
// browser's) makes one value of a frame's channels, on the 16-bit scale.
//
// Two channels are added, not averaged: the window has always mixed stereo
// so, and its bytes are what the devices' owners have. More than two are
// summed in channel order and the sum times 2 divided by their number, so
// that a voice on every channel comes out as loud as on both channels of a
// stereo file. One channel is its own value.
//
// (The window's WAV reader takes a frame of any count other than two as one
// channel, its first: that is what it reads, not how it mixes.)
#pragma once

#include <cstdint>

// `channel(c)` gives channel c's value as T: std::int32_t for the WAV
// reader's whole numbers, double for everything else.
template <class T, class ChannelValue>
inline T MixChannels(int channels, ChannelValue&& channel) {
  T sum = channel(0);
  if (channels == 2) return sum + channel(1);
  if (channels < 2) return sum;
  for (int c = 1; c < channels; ++c) sum += channel(c);
  return sum * 2 / channels;
}

// A sample on the 16-bit scale, by its kind: 8-bit samples are unsigned,
// 32- and 64-bit ones keep their fraction (24-bit samples come as v << 8),
// floating-point ones have full scale at 1.
inline std::int32_t SampleLevel(std::uint8_t v) { return (v - 128) * 256; }
inline std::int32_t SampleLevel(std::int16_t v) { return v; }
inline double SampleLevel(std::int32_t v) { return v / 65536.0; }
inline double SampleLevel(std::int64_t v) { return static_cast<double>(v) / 281474976710656.0; }

// Floating-point samples beyond 65536 times full scale are held there, and
// NaN is 0: past that a filter's sums would lose all meaning (infinity less
// infinity), and no sound is there.
inline double BoundedLevel(double level) {
  constexpr double kLimit = 2147483648.0;
  if (level != level) return 0.0;
  return level < -kLimit ? -kLimit : level > kLimit ? kLimit : level;
}
inline double SampleLevel(float v) { return BoundedLevel(static_cast<double>(v) * 32768.0); }
inline double SampleLevel(double v) { return BoundedLevel(v * 32768.0); }
