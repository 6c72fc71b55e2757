// The window's own conversion towards a device: its WAV reader, its rate
// converter, the device's encoder and the file, specialised for each encoder
// at compile time. to_device.h joins the other chains.
#pragma once

#include <cstdint>
#include <cstdio>

#include "clipping.h"
#include "conversion.h"
#include "progress.h"

// Reads a WAV file from `input` and writes the device file to `output`.
// On convOk, `totalSeconds` is the input's playing time; `clipping`, where
// given, counts the samples that clipped.
ConvResult ConvertWavToDevice(std::FILE* input, std::FILE* output, DeviceFormat device, engine_io::Log& log,
                              std::uint32_t& totalSeconds, ClipCount* clipping = nullptr);
