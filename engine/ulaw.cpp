#include "ulaw.h"

#include <array>

namespace {

// The code depends on the sample's top 14 bits alone (an arithmetic shift
// commutes with the ones' complement), so one lookup in a table that the
// codec fills at compile time gives it.
constexpr auto kULawCodes = [] {
  std::array<std::uint8_t, 16384> codes{};
  for (int i = 0; i < 16384; ++i) codes[i] = ULawCompressSample(static_cast<std::int16_t>(i << 2));
  return codes;
}();

constexpr auto kULawExpanded = [] {
  std::array<std::int16_t, 256> samples{};
  for (int code = 0; code < 256; ++code) samples[code] = ULawExpandSample(static_cast<std::uint8_t>(code));
  return samples;
}();

}  // namespace

void ULawCompressBlock(const std::int16_t* samples, std::size_t count, std::uint8_t* codes) {
  for (std::size_t i = 0; i < count; ++i) codes[i] = kULawCodes[static_cast<std::uint16_t>(samples[i]) >> 2];
}

void ULawExpandBlock(const std::uint8_t* codes, std::size_t count, std::int16_t* samples) {
  for (std::size_t i = 0; i < count; ++i) samples[i] = kULawExpanded[codes[i]];
}
