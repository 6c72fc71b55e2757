// The conversion off a device into an audio file in a common format: the
// samples the WAV output would hold, handed to the encoded-file sink.
#pragma once

#include <cstdio>

#include "encoded_file_sink.h"

// Decodes the whole of the device file `input` (seekable, read from its start
// whatever its position) into `output` as `format`; both streams are opened
// by the caller in binary mode and left open. The progress and total-time
// lines are those of ConvertFile towards WAV, sent to `log` (nowhere when null).
// The code is convReadError, convWriteError or convTooLarge as ConvertFile
// gives them, or convWriteError with a reason from the sink.
MediaResult ConvertDeviceToMedia(std::FILE* input, std::FILE* output, int device, MediaFormat format,
                                 std::FILE* log);
