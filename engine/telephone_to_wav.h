// The conversion off a telephone system's file: its codes decoded block by
// block into a 16-bit mono WAV file at the format's own rate.
#pragma once

#include <cstdint>
#include <cstdio>

#include "formats.h"
#include "progress.h"

// On convOk, `totalSeconds` is the file's playing time.
ConvResult ConvertTelephoneToWav(std::FILE* input, std::FILE* output, const FormatInfo& format,
                                 engine_io::Log& log, std::uint32_t& totalSeconds);
