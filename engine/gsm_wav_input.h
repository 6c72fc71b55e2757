// A GSM 6.10 WAV file as the source of a chain towards a message file:
// libgsm's samples, as many as its fact chunk says, on the 16-bit scale, as
// the 8 kHz mono 16-bit WAV file it reads back into would give them. The
// same Input as WavInput (to_device.h), opened again from the file's start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "gsm_codec.h"
#include "source.h"

class GsmWavFrames {
 public:
  using Value = double;

  // `input` stands at the first block; `frames` is what the blocks give.
  GsmWavFrames(std::FILE* input, std::uint32_t frames) : input_(input), unread_(frames) {}

  int Read(Value* values);
  std::uint32_t Unread() const { return unread_; }
  ConvResult Result() const { return failure_; }

 private:
  std::FILE* input_;
  std::uint32_t unread_;
  ConvResult failure_ = convOk;
  GsmDecoder decoder_{true};
};

static_assert(FrameSource<GsmWavFrames, double>);

class GsmWavInput {
 public:
  static constexpr std::uint32_t kRate = 8000;

  explicit GsmWavInput(std::FILE* input) : input_(input) {}

  // Reads the header again, with a fresh decoder, and stands at the first block.
  ConvResult Open();
  GsmWavFrames& Source() { return *source_; }
  std::uint32_t Rate() const { return kRate; }
  std::uint32_t FrameCount() const { return frames_; }
  std::uint32_t TotalSeconds() const { return frames_ / kRate; }

 private:
  std::FILE* input_;
  std::uint32_t frames_ = 0;
  std::optional<GsmWavFrames> source_;
};
