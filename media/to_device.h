// The conversion towards a device for the command line's other inputs and
// options: any file that the WAV reader or the general decoder reads, through
// the standard rate converter or libsoxr's, at its own level or normalised.
#pragma once

#include <cstdio>

#include "media_result.h"

struct ToDeviceOptions {
  bool hq = false;         // libsoxr's converter in place of the standard filter
  bool normalize = false;  // the loudest value brought to -1 dBFS, found in a first pass
};

// `input` is a seekable file, read from its start. A WAV file that the
// standard reader takes converts, without either option, exactly as
// ConvertFile converts it: the same bytes and the same lines on `log`.
// Everything else goes through the decoder, with the same kind of lines.
// On success the closing total-time line has been printed.
MediaResult ConvertToDevice(std::FILE* input, std::FILE* output, int device, const ToDeviceOptions& options,
                            std::FILE* log);
