// The stages that carry out a conversion, chosen once per file by the
// runner (conversion_runner.h) and handed to the engine or to the media
// module, which carry them out without deciding again.
#pragma once

#include <cstdint>

enum class SourceStage : std::uint8_t {
  WavReader,  // the window's WAV reader; off a device, the device file's decoder
  Decoder,    // any other recording, through a decoder of its format
  GsmWav,     // a GSM 6.10 WAV file, through libgsm, the decoder the telephone systems use
  G711Wav,    // a µ-law or A-law WAV file as telephone systems write it, through ITU-T's expansion
};

enum class RateStage : std::uint8_t {
  Standard,  // the window's filter and linear interpolation
  Hq,        // libsoxr's very-high-quality filter
  Matched,   // libsoxr's, where the recording's rate is not the format's; none where it is
  // None: the WAV reader's recording is at the format's rate already, so the
  // engine runs the chain without the module.
  Unchanged,
};

enum class GainStage : std::uint8_t {
  None,
  Normalize,  // a first pass finds the gain that the second applies
  Level,      // a first pass measures the speech level, which the second brings to the chain's
};

enum class SinkStage : std::uint8_t {
  DeviceFile,  // the message file's encoder into it: a device's or a telephone system's
  WavFile,     // a 16-bit WAV file: the window's, or at a telephone format's rate
  Encoder,     // another format's encoder and container
};

struct Chain {
  SourceStage source = SourceStage::WavReader;
  RateStage rate = RateStage::Standard;
  GainStage gain = GainStage::None;
  SinkStage sink = SinkStage::DeviceFile;
  double level = 0;  // dBov, where the gain stage is Level

  // Whether only the media module can run it: it alone has the decoders,
  // the encoders and libsoxr.
  bool NeedsMedia() const {
    return source == SourceStage::Decoder || rate == RateStage::Hq || rate == RateStage::Matched ||
           gain == GainStage::Level || sink == SinkStage::Encoder;
  }
  // Whether it needs FFmpeg's libraries: a decoder or an encoder. The rest
  // of the module's chains need libsoxr alone.
  bool NeedsFfmpeg() const { return source == SourceStage::Decoder || sink == SinkStage::Encoder; }
  bool operator==(const Chain&) const = default;
};
