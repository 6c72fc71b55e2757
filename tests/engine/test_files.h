// A conversion of bytes by the engine, as the engine's tests make it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "convert.h"
#include "streams.h"
#include "wav_files.h"


struct EngineRun {
  ConvResult result;
  Bytes output;
  std::string log;
};

EngineRun Convert(const Bytes& input, Direction direction, DeviceFormat device);

// The 16-bit samples of a WAV file that the engine wrote (after its 44-byte header).
std::vector<std::int16_t> WavSamples(const Bytes& wav);
