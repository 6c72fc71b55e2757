// µ-law (ITU-T G.711) sample codec: raw µ-law telephone audio holds one code a byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Only the sign and the magnitude shifted right by 2 decide the code.
constexpr std::uint8_t ULawCompressSample(std::int16_t x) {
  // Ones' complement, not negation, as in ITU-T's reference: -1..-4 share
  // the code of 0..3, and every negative cell edge sits one lower than a
  // negation would put it.
  unsigned m = (static_cast<unsigned>(x < 0 ? ~x : x) >> 2) + 33;  // 33: the bias, in 14-bit units
  if (m > 0x1FFF) m = 0x1FFF;
  // The segment is the position of the leading one above bit 5.
  int segment = std::bit_width(m >> 6) + 1;  // 1..8
  unsigned code = static_cast<unsigned>(8 - segment) << 4 | (15 - ((m >> segment) & 0x0F));
  if (x >= 0) code |= 0x80;
  return static_cast<std::uint8_t>(code);
}

constexpr std::int16_t ULawExpandSample(std::uint8_t code) {
  unsigned t = ~code & 0xFFu;
  int exponent = (t >> 4) & 0x07;
  int step = 8 << exponent;  // one quantisation step, in 16-bit units
  int magnitude = (0x80 << exponent) + step * static_cast<int>(t & 0x0F) + step / 2 - 4 * 33;
  return static_cast<std::int16_t>(code & 0x80 ? magnitude : -magnitude);
}

// Compresses `count` samples into one code each, the same codes as
// ULawCompressSample.
void ULawCompressBlock(const std::int16_t* samples, std::size_t count, std::uint8_t* codes);

// Expands `count` codes into one sample each, the same samples as
// ULawExpandSample.
void ULawExpandBlock(const std::uint8_t* codes, std::size_t count, std::int16_t* samples);

// The encoder stage towards a µ-law file: one code a sample.
struct ULawStreamEncoder {
  // Writes the codes of `count` samples at `out` and returns how many bytes it wrote.
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    ULawCompressBlock(samples, static_cast<std::size_t>(count), out);
    return static_cast<std::size_t>(count);
  }
};
