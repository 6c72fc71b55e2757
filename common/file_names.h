// Proposing output names. Shared by the window and the command line so that
// both propose the same file.
#pragma once

#include <string>
#include <string_view>

#include "conversion.h"
#include "paths.h"

// Devices show names of at most this many characters.
inline constexpr int kMaxBaseNameChars = 12;

// How many characters a conversion's output keeps of the input's base
// name: a device's, where a device's file is made or read; whole otherwise,
// as a telephone system's prompts are called by their names.
int BaseNameChars(const Conversion& conversion);

// The output that a conversion proposes for the input `path`, the window's
// rule for either direction: the same directory, the base name without its
// last extension cut to BaseNameChars, then the output's extension; towards
// a device, blanks, control characters and "?" made "_".
std::string ProposedOutput(std::string_view path, const Conversion& conversion,
                           PathStyle style = kNativePathStyle);

// `output` with "_<number>" at the end of its base name, which is cut so that
// the base stays within `chars`: "greeting.tr", 2 gives "greeting_2.tr";
// "Приветствие1.tr" gives "Приветстви_2.tr".
std::string NumberedOutput(std::string_view output, int number, PathStyle style = kNativePathStyle,
                           int chars = kMaxBaseNameChars);
