#include "alaw.h"

#include <array>

namespace {

// The code depends on the sample's top 12 bits alone, so one lookup in a
// table that the codec fills at compile time gives it.
constexpr auto kALawCodes = [] {
  std::array<std::uint8_t, 4096> codes{};
  for (int i = 0; i < 4096; ++i) codes[i] = ALawCompressSample(static_cast<std::int16_t>(i << 4));
  return codes;
}();

// Every code's sample, computed once at compile time by the codec itself.
constexpr auto kALawExpanded = [] {
  std::array<std::int16_t, 256> samples{};
  for (int code = 0; code < 256; ++code) samples[code] = ALawExpandSample(static_cast<std::int16_t>(code));
  return samples;
}();

}  // namespace

void ALawCompressBlock(const std::int16_t* samples, std::int32_t count, std::uint8_t* codes) {
  for (std::int32_t i = 0; i < count; ++i) codes[i] = kALawCodes[static_cast<std::uint16_t>(samples[i]) >> 4];
}

void ALawExpandBlock(const std::uint8_t* codes, std::size_t count, std::int16_t* samples) {
  for (std::size_t i = 0; i < count; ++i) samples[i] = kALawExpanded[codes[i]];
}
