// The conversion towards a device: the driver that joins the WAV source, the
// rate converter, the device's encoder and the sink, and keeps the progress lines.
#pragma once

#include <cstdint>
#include <cstdio>

#include "convert.h"
#include "progress.h"

// Reads a WAV file from `input` and writes the device file to `output`.
// On convOk, `totalSeconds` is the input's playing time.
ConvResult ConvertWavToDevice(std::FILE* input, std::FILE* output, int device, AdpcmState& adpcm,
                              engine_io::Log& log, std::uint32_t& totalSeconds);
