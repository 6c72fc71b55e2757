// The conversions a user picks from, in the order of the window's mode
// group; the page offers the same, in the same order.
#pragma once

#include <string_view>

#include "conversion.h"

inline constexpr Conversion kWindowModes[] = {
    {Format::Wav, Format::Tr},
    {Format::Tr, Format::Wav},
    {Format::Wav, Format::Mb},
    {Format::Mb, Format::Wav},
};

// The mode that makes `direction` with `device`.
int ModeIndex(Direction direction, DeviceFormat device);

// The mode that reads `path`, told by its extension, as a file dropped on the
// window chooses it: a device file selects the mode that reads it; a WAV
// file, or any recording where `readsRecordings`, the mode of the current
// device that reads WAV. Any other file leaves `mode` as it is.
int ModeReading(std::string_view path, int mode, bool readsRecordings);
