// A-law (ITU-T G.711) sample codec: MB17X message files hold one code a byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Only the sign and the magnitude shifted right by 4 decide the code.
constexpr std::uint8_t ALawCompressSample(std::int16_t x) {
  // Ones' complement, not negation, so that -1..-16 share the code of 0..15.
  unsigned m = static_cast<unsigned>(x < 0 ? ~x : x) >> 4;
  if (m > 15) {
    // The segment is the position of the leading one, which is then dropped.
    int width = std::bit_width(m);  // 5..11
    int segment = width - 4;
    m = ((m >> (width - 5)) & 0x0F) | static_cast<unsigned>(segment) << 4;
  }
  if (x >= 0) m |= 0x80;
  return static_cast<std::uint8_t>(m ^ 0x55);
}

// A code outside 0..255 takes its magnitude from its low 7 bits and its sign
// from comparing the whole value with 127.
constexpr std::int16_t ALawExpandSample(std::int16_t code) {
  int t = (code ^ 0x55) & 0x7F;
  int segment = t >> 4;
  int mant = t & 0x0F;
  if (segment > 0) mant += 16;
  mant = (mant << 4) + 8;  // half a quantisation step
  if (segment > 1) mant <<= segment - 1;
  return static_cast<std::int16_t>(code > 127 ? mant : -mant);
}

// Compresses `count` samples into one code each, the same codes as
// ALawCompressSample.
void ALawCompressBlock(const std::int16_t* samples, std::int32_t count, std::uint8_t* codes);

// Expands `count` codes into one sample each, the same samples as
// ALawExpandSample.
void ALawExpandBlock(const std::uint8_t* codes, std::size_t count, std::int16_t* samples);

// The encoder stage towards an MB17X file: one code a sample.
struct ALawStreamEncoder {
  // Writes the codes of `count` samples at `out` and returns how many bytes it wrote.
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    ALawCompressBlock(samples, count, out);
    return static_cast<std::size_t>(count);
  }
};
