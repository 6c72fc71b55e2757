// What --for and the page's choice of a telephone system share: where each
// of a system's files goes, and whether an output keeps its limits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "presets.h"
#include "sentences.h"

// The folder the system looks in for a file of `format`: its rate, where it
// keeps one folder a rate; empty where it keeps them all together.
std::string RateFolder(const Preset& preset, const FormatInfo& format);

// Whether an output of `size` bytes in `format` keeps the size and the
// length the system's vendor documents.
bool WithinLimits(const Preset& preset, const FormatInfo& format, std::uint64_t size);

// Why an output of `size` bytes in `format`, named `output`, would not do for
// the system: beyond the size or the length its vendor documents. Empty when
// it keeps them.
std::string BeyondLimits(const Preset& preset, const FormatInfo& format, std::uint64_t size,
                         std::string_view output, Language language);
