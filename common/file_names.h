// Proposing output names. Shared by the window and the command line so that
// both propose the same file.
#pragma once

#include <string>
#include <string_view>

#include "conversion.h"
#include "paths.h"

// Same directory, base name without its last extension cut to 12 characters,
// blanks, control characters and "?" made "_", then the device's extension.
std::string MakeDeviceFileName(std::string_view path, DeviceFormat device, PathStyle style = kNativePathStyle);

// Same directory, base name without its last extension cut to 12 characters,
// then ".wav".
std::string MakeWavFileName(std::string_view path, PathStyle style = kNativePathStyle);

// The same with another format's extension, for the command line's other
// audio formats.
std::string MakeAudioFileName(std::string_view path, AudioFormat format, PathStyle style = kNativePathStyle);

// The output that a conversion proposes for the input `path`: the window's
// rule for either direction.
std::string ProposedOutput(std::string_view path, const Conversion& conversion, PathStyle style = kNativePathStyle);
