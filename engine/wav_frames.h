// The WAV source: the data chunk read a block of whole frames at a time,
// each frame mixed to one value.
#pragma once

#include <cstdint>
#include <cstdio>

#include "conversion.h"
#include "source.h"
#include "wav_reader.h"

// Value is double for the rate converter, or std::int16_t, already
// saturated, where the input is at the device's rate.
template <class V>
class WavFrameSource {
 public:
  using Value = V;

  // `input` stands at the first frame of a data chunk of `frameCount` frames.
  WavFrameSource(std::FILE* input, const WavFormat& format, std::uint32_t frameCount);

  int Read(Value* values);
  std::uint32_t Unread() const { return unread_; }
  ConvResult Result() const { return failure_; }
  // The frames read so far whose two channels added up beyond 16 bits: only
  // 16-bit values saturate here, doubles later.
  std::uint64_t Clipped() const { return clipped_; }

 private:
  // Decodes a block of frames, specialised by the format's layout; returns
  // how many of them saturated.
  using DecodeFn = int (*)(const std::int16_t* words, int frames, Value* values);

  std::FILE* input_;
  unsigned blockAlign_;
  std::uint32_t unread_;
  DecodeFn decode_;
  ConvResult failure_ = convOk;
  std::uint64_t clipped_ = 0;
  // Read as 16-bit words, so that whole 16-bit channels can be loaded as such.
  std::int16_t words_[kBlockFrames * kMaxBlockAlign / 2];
};

extern template class WavFrameSource<double>;
extern template class WavFrameSource<std::int16_t>;

static_assert(FrameSource<WavFrameSource<double>, double>);
static_assert(FrameSource<WavFrameSource<std::int16_t>, std::int16_t>);
