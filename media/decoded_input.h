// FFmpeg's decoders as the source of a chain towards a device, opened again
// for a second pass; the media module and the page run it alike.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "chain.h"
#include "conversion.h"
#include "decoder_source.h"
#include "media_failure.h"
#include "stream_io.h"
#include "to_device.h"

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

// The module's chain towards a message file, from the decoder or from the
// engine's own source as `chain` says, resampled through `hq`; the result
// tells the speech level reached and the samples that clipped.
template <class Hq>
MediaFailure ConvertTowardsMessageFile(const Conversion& conversion, const Chain& chain, std::FILE* input,
                                       std::FILE* output, const Hq& hq, engine_io::Log& log) {
  LevelOutcome level;
  ClipCount clipping;
  MediaFailure result;
  if (chain.source == SourceStage::Decoder) {
    DecodedInput in(input);
    const ConvResult code =
        ConvertToMessageFile(in, output, conversion.MessageFile(), chain, hq, log, &level, &clipping);
    result = code == convOk ? MediaFailure{} : in.Failure(code);
  } else {
    result.code =
        ConvertFromEngineSource(input, output, conversion.MessageFile(), chain, hq, log, &level, &clipping);
  }
  result.level = level.level;
  result.lowered = level.lowered;
  result.clipped = clipping.clipped;
  result.samples = clipping.samples;
  return result;
}
