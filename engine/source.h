// What a source stage hands the rate converter towards a device: the value
// of each frame, its channels mixed, on the 16-bit scale, a block at a time.
#pragma once

#include <concepts>
#include <cstdint>

#include "conversion.h"

// The most values one Read hands out.
inline constexpr int kBlockFrames = 16384;

template <class S, class Value>
concept FrameSource = std::same_as<typename S::Value, Value> && requires(S& source, const S& constSource, Value* values) {
  // Up to kBlockFrames values; 0 when no frame is left, and then Result() tells why.
  { source.Read(values) } -> std::same_as<int>;
  // The frames not read yet, for the progress lines.
  { constSource.Unread() } -> std::convertible_to<std::uint32_t>;
  // convOk once every frame has been read.
  { constSource.Result() } -> std::same_as<ConvResult>;
};
