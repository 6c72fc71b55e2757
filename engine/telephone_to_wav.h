// The conversion off a telephone system's file: its codes decoded block by
// block into a 16-bit mono WAV file at the format's own rate.
#pragma once

#include <cstdint>
#include <cstdio>

#include "formats.h"
#include "progress.h"
#include "wav_reader.h"

// On convOk, `totalSeconds` is the file's playing time.
ConvResult ConvertTelephoneToWav(std::FILE* input, std::FILE* output, const FormatInfo& format,
                                 engine_io::Log& log, std::uint32_t& totalSeconds);

// Why a GSM file's read failed, where the file itself is the reason: a GSM
// WAV file's layout (GsmWavFault, what it has), or the first frame of a raw
// one that is no GSM frame (its index). From the stream's start.
struct GsmFileFault {
  GsmWavFault wav = GsmWavFault::None;
  std::uint32_t found = 0;
  std::int64_t badFrame = -1;
};
GsmFileFault DescribeGsmFile(std::FILE* input, const FormatInfo& format);
