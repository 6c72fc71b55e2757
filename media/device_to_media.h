// The conversion off a device into an audio file in another format: the
// samples the WAV output would hold, handed to the encoded-file sink.
#pragma once

#include <cstdio>

#include "encoded_file_sink.h"
#include "progress.h"

// Decodes the whole of the device file `input` (seekable, read from its start
// whatever its position) into `output` as `format`; both streams are opened
// by the caller in binary mode and left open. The progress and total-time
// lines are those of the conversion towards WAV.
// The code is convReadError, convWriteError or convTooLarge as the engine
// gives them, or convWriteError with the sink's reason.
MediaFailure ConvertDeviceToMedia(std::FILE* input, std::FILE* output, DeviceFormat device, Format format,
                                  engine_io::Log& log);
