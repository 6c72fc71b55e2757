// The engine's tests' streams: temporary files holding WAV images, and a
// conversion of one in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "convert.h"
#include "wav_files.h"

// A temporary file holding `bytes`, positioned at its start.
std::FILE* StreamOf(const Bytes& bytes);
Bytes ContentsOf(std::FILE* stream);
std::string TextOf(std::FILE* stream);

struct EngineRun {
  ConvResult result;
  Bytes output;
  std::string log;
};

EngineRun Convert(const Bytes& input, Direction direction, DeviceFormat device);

// The 16-bit samples of a WAV file that the engine wrote (after its 44-byte header).
std::vector<std::int16_t> WavSamples(const Bytes& wav);
