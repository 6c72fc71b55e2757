// FFmpeg's decoders as the source of a chain towards a device, opened again
// for a second pass; the media module and the page run it alike.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "decoder_source.h"
#include "media_failure.h"
#include "stream_io.h"

class DecodedInput {
 public:
  explicit DecodedInput(std::FILE* input) : input_(input) {}

  ConvResult Open() {
    engine_io::Seek(input_, 0, SEEK_SET);
    source_.emplace(input_);
    return source_->Opened() ? convOk : source_->Result();
  }
  DecoderSource& Source() { return *source_; }
  std::uint32_t Rate() const { return source_->Rate(); }
  std::uint32_t FrameCount() const { return source_->FrameCount(); }
  std::uint32_t TotalSeconds() const { return static_cast<std::uint32_t>(source_->FramesRead() / Rate()); }
  // The decoder's own reason where the failure is the source's.
  MediaFailure Failure(ConvResult code) const {
    if (source_ && source_->Result() == code) return source_->Failure();
    return {.code = code};
  }

 private:
  std::FILE* input_;
  std::optional<DecoderSource> source_;
};
