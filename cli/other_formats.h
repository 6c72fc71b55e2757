// The other formats and --hq, through the module msgwav loads the first time
// a conversion needs them (media/media_module.h says why it is a module).
#pragma once

#include <cstdio>
#include <string>

struct MediaCall {
  int code = 0;        // a ConvResult
  std::string reason;  // where the code alone does not say what went wrong
};

MediaCall MediaToDevice(std::FILE* input, std::FILE* output, int device, bool hq, bool normalize,
                        std::FILE* log);
MediaCall MediaDeviceTo(std::FILE* input, std::FILE* output, int device, const std::string& format,
                        std::FILE* log);
