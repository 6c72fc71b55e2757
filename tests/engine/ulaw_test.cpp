#include "ulaw.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "codec_signals.h"
#include "spandsp_reference.h"

namespace {

// The negative samples whose code ITU-T's ones' complement changes: those
// whose magnitude plus the bias of 132 lands on the lower edge of a
// quantisation cell, where negation steps into the next cell up and the
// ones' complement, one lower, does not. The cells of segment s are
// 2^(s+3) wide from 2^(s+7); the top edge, 32768, is also the clip.
std::set<int> OnesComplementEdges() {
  std::set<int> samples;
  for (int segment = 0; segment < 8; ++segment) {
    for (int cell = 0; cell < 16; ++cell) {
      const int edge = (1 << (segment + 7)) + cell * (1 << (segment + 3));
      if (edge > 132) samples.insert(-(edge - 132));
    }
  }
  return samples;
}

}  // namespace

TEST(ULaw, WorkedValues) {
  struct Case {
    std::int16_t in;
    std::uint8_t code;
    std::int16_t out;
  };
  const Case cases[] = {
      {0, 0xFF, 0},         {3, 0xFF, 0},           {4, 0xFE, 8},       {-1, 0x7F, 0},
      {-4, 0x7F, 0},        {-5, 0x7E, -8},         {1000, 0xCE, 988},  {-1000, 0x4E, -988},
      {32767, 0x80, 32124}, {-32768, 0x00, -32124}, {-132, 0x6F, -132}, {-124, 0x70, -120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ULawCompressSample(c.in), c.code);
    EXPECT_EQ(ULawExpandSample(c.code), c.out);
  }
}

// Every 16-bit sample: spandsp's code, except at the 127 cell edges where
// ITU-T's ones' complement keeps a negative sample in the cell below; there
// the code is spandsp's for the sample one nearer zero.
TEST(ULaw, EverySampleCompressesAsSpandspBarTheOnesComplementEdges) {
  const std::set<int> edges = OnesComplementEdges();
  ASSERT_EQ(edges.size(), 127u);
  std::vector<std::int16_t> samples;
  for (int x = -32768; x <= 32767; ++x) samples.push_back(static_cast<std::int16_t>(x));
  std::vector<std::uint8_t> block(samples.size());
  ULawCompressBlock(samples.data(), samples.size(), block.data());
  int differing = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int x = samples[i];
    const std::uint8_t code = ULawCompressSample(samples[i]);
    ASSERT_EQ(block[i], code) << x;
    if (edges.count(x)) {
      ASSERT_NE(code, linear_to_ulaw(x)) << x;
      ASSERT_EQ(code, linear_to_ulaw(x + 1)) << x;
      ++differing;
    } else {
      ASSERT_EQ(code, linear_to_ulaw(x)) << x;
    }
  }
  EXPECT_EQ(differing, 127);
}

TEST(ULaw, EveryCodeExpandsAsSpandsp) {
  std::vector<std::uint8_t> codes;
  for (int code = 0; code < 256; ++code) codes.push_back(static_cast<std::uint8_t>(code));
  std::vector<std::int16_t> block(codes.size());
  ULawExpandBlock(codes.data(), codes.size(), block.data());
  for (int code = 0; code < 256; ++code) {
    ASSERT_EQ(ULawExpandSample(static_cast<std::uint8_t>(code)),
              ulaw_to_linear(static_cast<std::uint8_t>(code)))
        << code;
    ASSERT_EQ(block[code], ulaw_to_linear(static_cast<std::uint8_t>(code))) << code;
    // Every code but negative zero, 0x7F, comes back from its own sample.
    if (code != 0x7F) {
      ASSERT_EQ(ULawCompressSample(block[code]), code) << code;
    }
  }
}

TEST(ULaw, SignalsCompressAndExpandAsSpandsp) {
  const std::set<int> edges = OnesComplementEdges();
  for (const CodecSignal& signal : CodecSignals()) {
    SCOPED_TRACE(signal.name);
    const std::vector<std::int16_t>& in = signal.samples;
    std::vector<std::uint8_t> codes(in.size() + 1, 0xA5);
    ASSERT_EQ(ULawStreamEncoder()(in.data(), static_cast<int>(in.size()), codes.data()), in.size());
    EXPECT_EQ(codes.back(), 0xA5);  // exactly `count` codes
    std::vector<std::int16_t> out(in.size());
    ULawExpandBlock(codes.data(), in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
      const int x = edges.count(in[i]) ? in[i] + 1 : in[i];
      ASSERT_EQ(codes[i], linear_to_ulaw(x)) << i;
      ASSERT_EQ(out[i], ulaw_to_linear(codes[i])) << i;
    }
  }
}
