// How a conversion through the other formats' stages ended, for the command
// line to put into words.
#pragma once

#include <string>

#include "convert.h"

// `reason` is empty where `code` says it all, as the window's messages have
// it; otherwise one English line that names what went wrong, to follow the
// file's name ("the MP3 data is damaged at 12.3 s: ...").
struct MediaResult {
  ConvResult code = convOk;
  std::string reason;
};
