// The conversions a user picks from, in the order of the window's mode
// group; the page offers the same, in the same order.
#pragma once

#include "conversion.h"

inline constexpr Conversion kWindowModes[] = {
    {Format::Wav, Format::Tr},
    {Format::Tr, Format::Wav},
    {Format::Wav, Format::Mb},
    {Format::Mb, Format::Wav},
};
