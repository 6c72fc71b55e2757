// Proposing output names. Shared by the window and the command line so that
// both propose the same file.
#pragma once

#include <string>
#include <string_view>

#include "paths.h"

// Same directory, base name without its last extension cut to 12 characters,
// blanks, control characters and "?" made "_", then ".tr" (dfTR62XX) or ".mb".
std::string MakeDeviceFileName(std::string_view path, int device,
                               PathStyle style = kNativePathStyle);

// Same directory, base name without its last extension cut to 12 characters,
// then ".wav".
std::string MakeWavFileName(std::string_view path, PathStyle style = kNativePathStyle);

// The same with another extension ("mp3", without the dot), for the command
// line's other audio formats.
std::string MakeAudioFileName(std::string_view path, std::string_view extension,
                              PathStyle style = kNativePathStyle);
