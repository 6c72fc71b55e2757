// Rate conversion to 8000 Hz and the WAV-to-device path.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "convert.h"
#include "stream_io.h"

// The filter's 16 taps are symmetric: c[k] weights history[k] and history[15 - k].
inline constexpr int kFirTaps = 16;
using FirRow = std::array<double, kFirTaps / 2>;

// Low-pass rows for input rates of up to 11025, 16000, 22050, 32000 Hz and
// above, each falling to half gain between 3150 and 3470 Hz at its band's top rate.
inline constexpr std::array<FirRow, 5> FirCoefficients = {{
    {0.03743, 0.001333, -0.05217, 0.04382, 0.04156, -0.1206, 0.04723, 0.5014},
    {-0.02302, 0.03246, 0.0493, -0.01875, -0.08873, -0.02425, 0.1882, 0.3848},
    {0.03596, 0.0007104, -0.04809, -0.06759, -0.02285, 0.08543, 0.2146, 0.3019},
    {-0.04286, -0.04813, -0.03088, 0.01023, 0.06919, 0.1337, 0.1886, 0.2201},
    {-0.01766, -0.0003075, 0.02343, 0.05113, 0.07953, 0.105, 0.1243, 0.1346},
}};

// The row for an input rate; null at 8000 Hz and below, where nothing is filtered.
const FirRow* ChooseFilter(std::uint32_t sampleRate);

// One filtered value: the 16 most recent raw values, oldest first, summed in
// a fixed order so that every build gives the same double.
inline double FilterValue(const FirRow& c, const double* history) {
  double sum = 0.0;
  for (int k = 0; k < kFirTaps / 2; ++k) sum += (history[k] + history[kFirTaps - 1 - k]) * c[k];
  return sum;
}

// Saturates, then truncates toward zero: never rounds to nearest.
inline std::int16_t ToSample(double value) {
  if (value > 32767.0) return 32767;
  if (value < -32768.0) return -32768;
  return static_cast<std::int16_t>(static_cast<int>(value));
}

// Reads a WAV file from `input` and writes the device file to `output`.
// On convOk, `totalSeconds` is the input's playing time.
ConvResult ConvertWavToDevice(std::FILE* input, std::FILE* output, int device, AdpcmState& adpcm,
                              engine_io::Log& log, std::uint32_t& totalSeconds);
