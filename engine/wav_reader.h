// Reading RIFF/WAVE input: the header walk and the frames, each mixed to one
// value on the 16-bit scale.
#pragma once

#include <cstdint>
#include <cstdio>

#include "convert.h"

// The largest frame accepted, in bytes.
inline constexpr unsigned kMaxBlockAlign = 4;

// Checks the header and leaves `input` at the first byte of the data chunk's
// body. convNotWav, convUnknownCodec, convDamaged, or convReadError when the
// stream itself fails.
ConvResult ReadWavHeader(std::FILE* input, WavFormat& format, std::uint32_t& frameCount);

// Whether the standard path takes the whole file `input` holds, read from
// its start: convOk, or ReadWavHeader's answer. A data size left as programs
// writing a WAV file to a pipe leave it, unable to go back (ffmpeg's
// 0xFFFFFFFF, sox's a little under 2^31), reaching past the file's end, is
// convDamaged here: another reader takes such a file to its end. The stream's
// position is left anywhere.
ConvResult CheckWavFile(std::FILE* input);

// Reads one frame; convDamaged when fewer than blockAlign bytes are left.
ConvResult ReadWavFrame(std::FILE* input, const WavFormat& format, double& value);

// One channel's sample: 8 bits or fewer are unsigned bytes, wider samples
// are read from their two lowest-order bytes.
inline std::int32_t DecodePcmSample(const std::uint8_t* sample, std::uint16_t bitsPerSample) {
  if (bitsPerSample <= 8) return (sample[0] - 128) * 256;
  return static_cast<std::int16_t>(sample[0] | sample[1] << 8);
}

// The value of one frame: two channels are added, not averaged; any other
// channel count is read as its first channel. `frame` holds kMaxBlockAlign
// bytes, those beyond blockAlign zero.
inline std::int32_t MixFrame(const std::uint8_t* frame, const WavFormat& format) {
  std::int32_t value = DecodePcmSample(frame, format.bitsPerSample);
  if (format.channels == 2) value += DecodePcmSample(frame + format.blockAlign / 2, format.bitsPerSample);
  return value;
}
