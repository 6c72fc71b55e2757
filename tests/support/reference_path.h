// The WAV-to-device path written the plain way: one frame read, one history
// shift and one interpolation step at a time. The engine's block-wise path
// must give the same samples, bytes and log.
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion.h"
#include "channel_mix.h"
#include "wav_reader.h"

struct ReferenceRun {
  ConvResult result;
  std::vector<std::int16_t> samples;  // every sample produced, before encoding
  std::vector<std::uint8_t> device;   // the device file
  std::string log;
};

ReferenceRun ReferenceWavToDevice(std::FILE* input, DeviceFormat device);

// The reader's frames one at a time, as the plain transcription reads them.

// One channel's sample: 8 bits or fewer are unsigned bytes, wider samples
// are read from their two lowest-order bytes.
inline std::int32_t DecodePcmSample(const std::uint8_t* sample, std::uint16_t bitsPerSample) {
  if (bitsPerSample <= 8) return SampleLevel(sample[0]);
  return SampleLevel(static_cast<std::int16_t>(sample[0] | sample[1] << 8));
}

// The value of one frame: two channels mixed by the one rule; any other
// count read as one channel, its first. `frame` holds kMaxBlockAlign bytes,
// those beyond blockAlign zero.
inline std::int32_t MixFrame(const std::uint8_t* frame, const WavFormat& format) {
  const int channels = format.channels == 2 ? 2 : 1;
  return MixChannels<std::int32_t>(
      channels, [&](int c) { return DecodePcmSample(frame + c * (format.blockAlign / 2), format.bitsPerSample); });
}

// Reads one frame; convDamaged when fewer than blockAlign bytes are left.
ConvResult ReadWavFrame(std::FILE* input, const WavFormat& format, double& value);
