/*
 * Holds the A-law codec to literal sample and code pairs, to properties swept over all 256 codes
 * and all 65536 samples, and to exact element counts in the block forms. The single-sample
 * functions are the yardstick in the last test, so a fault in them can also surface there.
 */
#include "alaw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(ALaw, WorkedValues) {
  struct Case {
    std::int16_t in;
    std::uint8_t code;
    std::int16_t out;
  };
  // Neighbouring inputs straddle step edges: 15 and 16 get different codes, but the negative side
  // is shifted by one, so -16 still shares the code of -1 and -17 starts the next. Each output is
  // the middle of its step: 1000 lies in 992 to 1023 and returns as 1008.
  const Case cases[] = {
      {0, 0xD5, 8},          {15, 0xD5, 8},         {16, 0xD4, 24},        {1000, 0xFA, 1008},
      {4095, 0x9A, 4032},    {4096, 0x85, 4224},    {32767, 0xAA, 32256},  {-1, 0x55, -8},
      {-16, 0x55, -8},       {-17, 0x54, -24},      {-1000, 0x7A, -1008},  {-32768, 0x2A, -32256},
      {-32767, 0x2A, -32256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ALawCompressSample(c.in), c.code);
    EXPECT_EQ(ALawExpandSample(c.code), c.out);
  }
}

TEST(ALaw, FurtherCodesAndOutOfRangeCodes) {
  EXPECT_EQ(ALawExpandSample(0x80), 5504);
  EXPECT_EQ(ALawExpandSample(0x00), -5504);
  EXPECT_EQ(ALawExpandSample(0xFF), 848);
  EXPECT_EQ(ALawExpandSample(0x7F), -848);
  // The result must match 0x7F, not 0xFF, so narrowing the argument to a byte would break this.
  EXPECT_EQ(ALawExpandSample(-1), -848);  // the end-of-file value read as a code
}

TEST(ALaw, EveryCodeSurvivesExpandThenCompress) {
  for (int code = 0; code < 256; ++code) {
    std::int16_t sample = ALawExpandSample(static_cast<std::int16_t>(code));
    EXPECT_EQ(ALawCompressSample(sample), code) << code;
    EXPECT_EQ(sample > 0, code > 127) << code;
  }
}

TEST(ALaw, EverySampleQuantisesMonotonicallyWithinHalfAStep) {
  int previous = -32768;
  for (int x = -32768; x <= 32767; ++x) {
    int decoded = ALawExpandSample(ALawCompressSample(static_cast<std::int16_t>(x)));
    ASSERT_GE(decoded, previous) << x;
    // The bound is reached exactly at -32768, which decodes to -32256.
    ASSERT_LE(std::abs(decoded - x), 512) << x;  // half the top segment's step
    previous = decoded;
  }
}

TEST(ALaw, BlockFormsConvertExactlyCountElements) {
  // The third sample would compress to 0xD5, so a write past the count would show over the 7.
  const std::int16_t linear[3] = {1000, -1000, 7};
  std::uint8_t codes[3] = {7, 7, 7};
  ALawCompressBlock(linear, 0, codes);
  EXPECT_EQ(codes[0], 7);
  ALawCompressBlock(linear, 2, codes);
  EXPECT_EQ(codes[0], 0xFA);
  EXPECT_EQ(codes[1], 0x7A);
  EXPECT_EQ(codes[2], 7);

  std::int16_t out[3] = {5, 5, 5};
  ALawExpandBlock(codes, 0, out);
  EXPECT_EQ(out[0], 5);
  ALawExpandBlock(codes, 2, out);
  EXPECT_EQ(out[0], 1008);
  EXPECT_EQ(out[1], -1008);
  EXPECT_EQ(out[2], 5);
}

// The block forms look codes and samples up in tables that the codec fills:
// this checks that every sample and every code is looked up where it belongs.
TEST(ALaw, BlockFormsMatchTheCodecOnEverySampleAndCode) {
  std::vector<std::int16_t> samples;
  // The counter is an int because a 16-bit one could not pass 32767 to end the loop.
  for (int x = -32768; x <= 32767; ++x) samples.push_back(static_cast<std::int16_t>(x));
  std::vector<std::uint8_t> codes(samples.size());
  ALawCompressBlock(samples.data(), static_cast<std::int32_t>(samples.size()), codes.data());
  for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(codes[i], ALawCompressSample(samples[i])) << samples[i];

  std::vector<std::uint8_t> everyCode;
  for (int code = 0; code < 256; ++code) everyCode.push_back(static_cast<std::uint8_t>(code));
  std::vector<std::int16_t> expanded(everyCode.size());
  ALawExpandBlock(everyCode.data(), everyCode.size(), expanded.data());
  for (int code = 0; code < 256; ++code) ASSERT_EQ(expanded[code], ALawExpandSample(static_cast<std::int16_t>(code)));
}
