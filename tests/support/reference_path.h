// The WAV-to-device path written the plain way: one frame read, one history
// shift and one interpolation step at a time. The engine's block-wise path
// must give the same samples, bytes and log.
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion.h"
#include "wav_reader.h"

struct ReferenceRun {
  ConvResult result;
  std::vector<std::int16_t> samples;  // every sample produced, before encoding
  std::vector<std::uint8_t> device;   // the device file
  std::string log;
};

ReferenceRun ReferenceWavToDevice(std::FILE* input, DeviceFormat device);

// Reads one frame, as the plain transcription reads them: its value is two
// channels added, or any other count's first channel. convDamaged when fewer
// than blockAlign bytes are left.
ConvResult ReadWavFrame(std::FILE* input, const WavFormat& format, double& value);
