// IMA ADPCM sample codec: TR62XX message files hold two 4-bit codes a byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "convert.h"

inline constexpr int kAdpcmSteps = 89;

// The IMA ADPCM step sizes.
inline constexpr std::array<std::int32_t, kAdpcmSteps> AdpcmStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,     //
    16,    17,    19,    21,    23,    25,    28,    31,     //
    34,    37,    41,    45,    50,    55,    60,    66,     //
    73,    80,    88,    97,    107,   118,   130,   143,    //
    157,   173,   190,   209,   230,   253,   279,   307,    //
    337,   371,   408,   449,   494,   544,   598,   658,    //
    724,   796,   876,   963,   1060,  1166,  1282,  1411,   //
    1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,   //
    3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,   //
    7132,  7845,  8630,  9493,  10442, 11487, 12635, 13899,  //
    15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,  //
    32767,
};

// The IMA ADPCM index adjustment, indexed by the whole code, sign bit included.
inline constexpr std::array<std::int8_t, 16> AdpcmIndexTable = {
    -1, -1, -1, -1, 2, 4, 6, 8,  //
    -1, -1, -1, -1, 2, 4, 6, 8,
};

namespace adpcm_detail {

// The predictor is clamped to -32767..32767, not -32768, in both directions.
constexpr void Advance(AdpcmState& state, std::int32_t predicted, unsigned code) {
  if (predicted > 32767) predicted = 32767;
  if (predicted < -32767) predicted = -32767;
  std::int32_t index = state.index + AdpcmIndexTable[code];
  if (index < 0) index = 0;
  if (index > kAdpcmSteps - 1) index = kAdpcmSteps - 1;
  state.predicted = static_cast<std::int16_t>(predicted);
  state.index = index;
}

}  // namespace adpcm_detail

// Predicts from what the device will play, so the encoder's state always
// equals the state a decoder reaches from the emitted codes.
constexpr std::uint8_t AdpcmEncodeSample(std::int16_t sample, AdpcmState& state) {
  std::int32_t step = AdpcmStepTable[state.index];
  std::int32_t predicted = state.predicted;
  std::int32_t diff = sample - predicted;
  unsigned code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  std::int32_t increment = step >> 3;
  if (diff >= step) {
    code |= 4;
    diff -= step;
    increment += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 2;
    diff -= step;
    increment += step;
  }
  step >>= 1;
  if (diff >= step) {
    code |= 1;
    increment += step;
  }
  predicted += (code & 8) ? -increment : increment;
  adpcm_detail::Advance(state, predicted, code);
  return static_cast<std::uint8_t>(code);
}

// `code` must lie within 0..15.
constexpr std::int32_t AdpcmDecodeSample(std::uint8_t code, AdpcmState& state) {
  std::int32_t step = AdpcmStepTable[state.index];
  std::int32_t increment = step >> 3;
  if (code & 4) increment += step;
  if (code & 2) increment += step >> 1;
  if (code & 1) increment += step >> 2;
  std::int32_t predicted = state.predicted + ((code & 8) ? -increment : increment);
  adpcm_detail::Advance(state, predicted, code);
  return state.predicted;
}

namespace adpcm_detail {

// The signed move of the predicted value for each step index and code, read
// off the decoder itself from a start where the clamp cannot act.
inline constexpr auto kDecodeDeltas = [] {
  std::array<std::array<std::int32_t, 16>, kAdpcmSteps> deltas{};
  for (int index = 0; index < kAdpcmSteps; ++index) {
    for (unsigned code = 0; code < 16; ++code) {
      std::int16_t start = (code & 8) ? 32767 : -32767;
      AdpcmState state;
      state.predicted = start;
      state.index = index;
      deltas[index][code] = AdpcmDecodeSample(static_cast<std::uint8_t>(code), state) - start;
    }
  }
  return deltas;
}();

}  // namespace adpcm_detail

// Decodes `count` bytes, high nibble first, into 2 * `count` samples. The
// same samples and state as AdpcmDecodeSample code by code, with the
// predictor's chain down to one addition and a clamp.
inline void AdpcmDecodeBlock(const std::uint8_t* bytes, std::size_t count, std::int16_t* samples,
                             AdpcmState& state) {
  std::int32_t predicted = state.predicted;
  std::int32_t index = state.index;
  auto decode = [&](unsigned code) {
    predicted += adpcm_detail::kDecodeDeltas[index][code];
    predicted = predicted > 32767 ? 32767 : predicted < -32767 ? -32767 : predicted;
    index += AdpcmIndexTable[code];
    index = index < 0 ? 0 : index > kAdpcmSteps - 1 ? kAdpcmSteps - 1 : index;
    return static_cast<std::int16_t>(predicted);
  };
  for (std::size_t i = 0; i < count; ++i) {
    samples[2 * i] = decode(bytes[i] >> 4);
    samples[2 * i + 1] = decode(bytes[i] & 0x0F);
  }
  state.predicted = static_cast<std::int16_t>(predicted);
  state.index = index;
}
