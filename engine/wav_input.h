// The window's WAV reader as the source of a chain that reads its input
// twice or hands it to another rate converter: opened, and opened again,
// from the file's start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "stream_io.h"
#include "wav_frames.h"
#include "wav_reader.h"

class WavInput {
 public:
  explicit WavInput(std::FILE* input) : input_(input) {}

  // Reads the header again and stands at the first frame.
  ConvResult Open() {
    source_.reset();
    if (!engine_io::Seek(input_, 0, SEEK_SET)) return convReadError;
    if (ConvResult r = ReadWavHeader(input_, format_, frameCount_); r != convOk) return r;
    source_.emplace(input_, format_, frameCount_);
    return convOk;
  }

  WavFrameSource<double>& Source() { return *source_; }
  std::uint32_t Rate() const { return format_.sampleRate; }
  std::uint32_t FrameCount() const { return frameCount_; }
  std::uint32_t TotalSeconds() const { return frameCount_ / format_.sampleRate; }

 private:
  std::FILE* input_;
  WavFormat format_;
  std::uint32_t frameCount_ = 0;
  std::optional<WavFrameSource<double>> source_;
};
