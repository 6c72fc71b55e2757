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

}  // namespace

void ALawCompressBlock(const std::int16_t* samples, std::int32_t count, std::uint8_t* codes) {
  for (std::int32_t i = 0; i < count; ++i) codes[i] = kALawCodes[static_cast<std::uint16_t>(samples[i]) >> 4];
}
