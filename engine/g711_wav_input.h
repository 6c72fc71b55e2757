// A µ-law or A-law WAV file, as telephone systems write it (mono, a byte a
// code), as the source of a chain towards a message file: ITU-T's samples,
// as many as its data holds or, where smaller, its fact chunk says, at the
// rate it states: those of the 16-bit WAV file it reads back into. The same
// Input as WavInput (to_device.h), opened again from the file's start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "source.h"

class G711WavFrames {
 public:
  using Value = double;

  // `input` stands at the first code; `frames` is how many there are.
  G711WavFrames(std::FILE* input, std::uint32_t frames, bool uLaw) : input_(input), unread_(frames), uLaw_(uLaw) {}

  int Read(Value* values);
  std::uint32_t Unread() const { return unread_; }
  ConvResult Result() const { return failure_; }

 private:
  std::FILE* input_;
  std::uint32_t unread_;
  bool uLaw_;
  ConvResult failure_ = convOk;
};

static_assert(FrameSource<G711WavFrames, double>);

class G711WavInput {
 public:
  explicit G711WavInput(std::FILE* input) : input_(input) {}

  // Reads the header again and stands at the first code.
  ConvResult Open();
  G711WavFrames& Source() { return *source_; }
  std::uint32_t Rate() const { return rate_; }
  std::uint32_t FrameCount() const { return frames_; }
  std::uint32_t TotalSeconds() const { return frames_ / rate_; }

 private:
  std::FILE* input_;
  std::uint32_t rate_ = 1;
  std::uint32_t frames_ = 0;
  std::optional<G711WavFrames> source_;
};
