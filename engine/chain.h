// Which stages carry out a conversion: chosen once per file, by one function,
// from the description and what the input holds. The front ends ask it, and
// hand what it chose to the engine or to the media module, which carry it
// out without deciding again.
#pragma once

#include <cstdint>
#include <cstdio>

#include "conversion.h"

enum class SourceStage : std::uint8_t {
  WavReader,  // the window's WAV reader; off a device, the device file's decoder
  Decoder,    // any other recording, through a decoder of its format
};

enum class RateStage : std::uint8_t {
  Standard,  // the window's filter and linear interpolation
  Hq,        // libsoxr's very-high-quality filter
};

enum class SinkStage : std::uint8_t {
  DeviceFile,  // the device's encoder into its message file
  WavFile,     // the window's 16-bit WAV file
  Encoder,     // another format's encoder and container
};

struct Chain {
  SourceStage source = SourceStage::WavReader;
  RateStage rate = RateStage::Standard;
  bool normalize = false;  // a first pass finds the gain that the second applies
  SinkStage sink = SinkStage::DeviceFile;

  // Whether only the media module can run it: it alone has the decoders,
  // the encoders and libsoxr.
  bool NeedsMedia() const {
    return source == SourceStage::Decoder || rate == RateStage::Hq || sink == SinkStage::Encoder;
  }
  bool operator==(const Chain&) const = default;
};

// Towards a device, a file that the window's WAV reader takes goes through
// it, anything else through a decoder, unless the conversion is strict: then
// the reader has it, and refuses what it cannot read as the window does.
// `input` is looked at from its start, only where that decides anything, and
// left rewound.
Chain ChooseChain(const Conversion& conversion, std::FILE* input);
