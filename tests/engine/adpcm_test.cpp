/*
 * Checks the ADPCM coder, which turns each 16-bit sample into a 4-bit code and back. Encoder and
 * decoder each carry an AdpcmState, the predicted sample and an index into the step table, and
 * every call updates it, so codes have to be handled in order from a matching start. The tests go
 * from table values and single worked steps to long runs at the limits, then compare decoder with
 * encoder and block decoding with single codes.
 */
#include "adpcm.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(Adpcm, TablesHoldTheStandardValues) {
  EXPECT_EQ(AdpcmStepTable.front(), 7);
  EXPECT_EQ(AdpcmStepTable[10], 19);
  EXPECT_EQ(AdpcmStepTable[44], 494);
  EXPECT_EQ(AdpcmStepTable.back(), 32767);
  for (int i = 1; i < kAdpcmSteps; ++i) EXPECT_GT(AdpcmStepTable[i], AdpcmStepTable[i - 1]);
  // Bit 3 of a code is the sign, so codes that differ only in it must move the step index alike.
  for (int code = 0; code < 8; ++code) EXPECT_EQ(AdpcmIndexTable[code], AdpcmIndexTable[code + 8]);
}

// In the first row the step is 7 and 1000 is far out of reach, so the largest code, 7, is sent:
// the prediction rises by 7 + 3 + 1 = 11 and the index by 8. The rows near the limits show that
// predictions stop at 32767 and -32767, not at -32768.
TEST(Adpcm, WorkedValues) {
  struct Case {
    std::int16_t predicted;
    std::int32_t index;
    bool encode;
    int input;  // sample to encode or code to decode
    int result; // code emitted or sample decoded
    std::int16_t predictedAfter;
    std::int32_t indexAfter;
  };
  const Case cases[] = {
      {0, 0, true, 1000, 7, 11, 8},           {0, 0, true, -1000, 15, -11, 8},
      {0, 0, true, 0, 0, 0, 0},               {0, 10, true, 0, 0, 2, 9},
      {11, 8, true, 0, 10, 1, 7},             {0, 0, false, 7, 11, 11, 8},
      {11, 8, false, 15, -19, -19, 16},       {-32760, 88, false, 15, -32767, -32767, 88},
      {32760, 88, false, 7, 32767, 32767, 88}, {-32767, 0, true, -32768, 9, -32767, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.predicted << "," << c.index << (c.encode ? " encode " : " decode ")
                                    << c.input);
    AdpcmState state{c.predicted, c.index};
    int result = c.encode ? AdpcmEncodeSample(static_cast<std::int16_t>(c.input), state)
                          : AdpcmDecodeSample(static_cast<std::uint8_t>(c.input), state);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(state.predicted, c.predictedAfter);
    EXPECT_EQ(state.index, c.indexAfter);
  }
}

// From 44, codes 3 and 11 lower the index by 1 each and reach 0 after 44 codes; 7 and 15 raise it
// by 8 and are held at 88 from the sixth on. The 200 rounds go well past both.
TEST(Adpcm, IndexStaysInRangeUnderLongRuns) {
  struct Case {
    std::uint8_t code;
    std::int32_t settles;
  };
  for (Case c : {Case{3, 0}, Case{11, 0}, Case{7, 88}, Case{15, 88}}) {
    AdpcmState state{0, 44};
    for (int i = 0; i < 200; ++i) {
      AdpcmDecodeSample(c.code, state);
      ASSERT_GE(state.index, 0);
      ASSERT_LE(state.index, 88);
    }
    EXPECT_EQ(state.index, c.settles) << int(c.code);
  }
}

TEST(Adpcm, SilenceFromTheTopStepSettlesToTheResetState) {
  AdpcmState state{0, 88};
  std::vector<int> codes;
  while (state.index > 0 || state.predicted != 0) {
    codes.push_back(AdpcmEncodeSample(0, state));
    // Ends the test if the state should fail to settle, where the loop would otherwise run on.
    ASSERT_LT(codes.size(), 200u);
  }
  // It takes 88 codes to lower the index from 88 to 0 one at a time, and at least one more to
  // bring the prediction to zero. The check also guards the reads of codes below.
  ASSERT_GE(codes.size(), 89u);
  for (std::size_t i = 0; i < 88; ++i) EXPECT_TRUE(codes[i] == 0 || codes[i] == 8) << i;
  EXPECT_EQ(codes.back(), 9);  // takes the predictor from 1 to 0
  // At step 7 the code 0 moves the prediction by 7 / 8, which is 0 in whole numbers, so the state
  // no longer changes.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(AdpcmEncodeSample(0, state), 0);
  EXPECT_EQ(state.predicted, 0);
  EXPECT_EQ(state.index, 0);
}

TEST(Adpcm, DecodingTheCodesReproducesTheEncodersPredictions) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  AdpcmState encoder, decoder;
  // The slow half of each thousand climbs from 10000 to 19980 in steps of 20, which stays within
  // 16 bits.
  for (int i = 0; i < 100000; ++i) {
    // Mix jumps with slow runs so that every step size gets used.
    std::int16_t x = static_cast<std::int16_t>(i % 1000 < 500 ? sample(random) : (i % 1000) * 20);
    std::uint8_t code = AdpcmEncodeSample(x, encoder);
    ASSERT_LT(code, 16);
    // The encoder has to predict from what the decoder will rebuild, not from the true sample; a
    // single difference would carry over into the samples that follow.
    ASSERT_EQ(AdpcmDecodeSample(code, decoder), encoder.predicted) << i;
    ASSERT_EQ(decoder.index, encoder.index);
    ASSERT_GE(encoder.predicted, -32767);
  }
}

TEST(Adpcm, BlockDecodingMatchesCodeByCode) {
  // Every step index and code from predicted values at and near the clamps,
  // then long random runs that drive the predictor into both clamps.
  std::vector<std::uint8_t> bytes;
  for (int code = 0; code < 256; ++code) bytes.push_back(static_cast<std::uint8_t>(code));
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
  for (int i = 0; i < 2000; ++i) bytes.push_back(0x77);  // climbs to the top clamp
  for (int i = 0; i < 2000; ++i) bytes.push_back(0xFF);  // and down to the bottom one
  for (int index = 0; index < kAdpcmSteps; ++index) {
    for (std::int16_t predicted : {-32767, -32700, -1, 0, 1, 32700, 32767}) {
      AdpcmState one{predicted, index};
      // A copy, so that both ways of decoding begin in the same state.
      AdpcmState block = one;
      std::vector<std::int16_t> samples(2 * bytes.size());
      AdpcmDecodeBlock(bytes.data(), bytes.size(), samples.data(), block);
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte holds two codes, the high four bits first, and so yields two samples.
        ASSERT_EQ(samples[2 * i], AdpcmDecodeSample(bytes[i] >> 4, one)) << index << " " << predicted << " " << i;
        ASSERT_EQ(samples[2 * i + 1], AdpcmDecodeSample(bytes[i] & 0x0F, one)) << index << " " << predicted << " " << i;
      }
      // The state left behind must agree as well, or the next block would start from the wrong
      // prediction or step.
      EXPECT_EQ(block.predicted, one.predicted);
      EXPECT_EQ(block.index, one.index);
    }
  }
}
