// The conversion off a device: device codes decoded block by block into a
// 16-bit mono 8000 Hz WAV file with a 44-byte header.
#pragma once

#include <cstdint>
#include <cstdio>

#include "conversion.h"
#include "progress.h"

// On convOk, `totalSeconds` is the message's playing time.
ConvResult ConvertDeviceToWav(std::FILE* input, std::FILE* output, DeviceFormat device, engine_io::Log& log,
                              std::uint32_t& totalSeconds);
