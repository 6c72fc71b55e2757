// The stages that carry out a conversion, chosen once per file by the
// runner (conversion_runner.h) and handed to the engine or to the media
// module, which carry them out without deciding again.
#pragma once

#include <cstdint>

enum class SourceStage : std::uint8_t {
  WavReader,  // the window's WAV reader; off a device, the device file's decoder
  Decoder,    // any other recording, through a decoder of its format
};

enum class RateStage : std::uint8_t {
  Standard,  // the window's filter and linear interpolation
  Hq,        // libsoxr's very-high-quality filter
};

enum class GainStage : std::uint8_t {
  None,
  Normalize,  // a first pass finds the gain that the second applies
};

enum class SinkStage : std::uint8_t {
  DeviceFile,  // the device's encoder into its message file
  WavFile,     // the window's 16-bit WAV file
  Encoder,     // another format's encoder and container
};

struct Chain {
  SourceStage source = SourceStage::WavReader;
  RateStage rate = RateStage::Standard;
  GainStage gain = GainStage::None;
  SinkStage sink = SinkStage::DeviceFile;

  // Whether only the media module can run it: it alone has the decoders,
  // the encoders and libsoxr.
  bool NeedsMedia() const {
    return source == SourceStage::Decoder || rate == RateStage::Hq || sink == SinkStage::Encoder;
  }
  bool operator==(const Chain&) const = default;
};
