// IMA ADPCM sample codec: TR62XX message files hold two 4-bit codes a byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The predictor state of one coded stream; every stream starts from this
// reset state.
struct AdpcmState {
  std::int16_t predicted = 0;
  std::int32_t index = 0;
};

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
// Clamping is rare in sound, so it is a branch: kept off the chain that runs
// from one sample to the next, where a conditional move would sit.
constexpr std::int32_t ClampPredicted(std::int32_t predicted) {
  if (static_cast<std::uint32_t>(predicted + 32767) > 2 * 32767) [[unlikely]] {
    predicted = predicted > 32767 ? 32767 : -32767;
  }
  return predicted;
}

// The index's clamp is a rare branch too.
constexpr void Advance(AdpcmState& state, std::int32_t predicted, unsigned code) {
  predicted = ClampPredicted(predicted);
  std::int32_t index = state.index + AdpcmIndexTable[code];
  if (static_cast<std::uint32_t>(index) > kAdpcmSteps - 1) [[unlikely]] {
    index = index < 0 ? 0 : kAdpcmSteps - 1;
  }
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

// The step index after one code, and after a whole byte (high nibble, then
// low), from each index: the decoder's own update, tabled so that a byte
// costs one lookup on the index's chain instead of two updates and clamps.
inline constexpr auto kIndexAfterCode = [] {
  std::array<std::array<std::uint8_t, 16>, kAdpcmSteps> after{};
  for (int index = 0; index < kAdpcmSteps; ++index) {
    for (unsigned code = 0; code < 16; ++code) {
      AdpcmState state;
      state.index = index;
      AdpcmDecodeSample(static_cast<std::uint8_t>(code), state);
      after[index][code] = static_cast<std::uint8_t>(state.index);
    }
  }
  return after;
}();

inline constexpr auto kIndexAfterByte = [] {
  std::array<std::array<std::uint8_t, 256>, kAdpcmSteps> after{};
  for (int index = 0; index < kAdpcmSteps; ++index) {
    for (unsigned byte = 0; byte < 256; ++byte) after[index][byte] = kIndexAfterCode[kIndexAfterCode[index][byte >> 4]][byte & 0x0F];
  }
  return after;
}();

}  // namespace adpcm_detail

// Decodes `count` bytes, high nibble first, into 2 * `count` samples: the
// same samples and state as AdpcmDecodeSample code by code, from tables read
// off it.
inline void AdpcmDecodeBlock(const std::uint8_t* bytes, std::size_t count, std::int16_t* samples,
                             AdpcmState& state) {
  using namespace adpcm_detail;
  std::int32_t predicted = state.predicted;
  std::int32_t index = state.index;
  auto move = [&predicted](std::int32_t delta) {
    predicted = ClampPredicted(predicted + delta);
    return static_cast<std::int16_t>(predicted);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned byte = bytes[i];
    const unsigned middle = kIndexAfterCode[index][byte >> 4];
    samples[2 * i] = move(kDecodeDeltas[index][byte >> 4]);
    samples[2 * i + 1] = move(kDecodeDeltas[middle][byte & 0x0F]);
    index = kIndexAfterByte[index][byte];
  }
  state.predicted = static_cast<std::int16_t>(predicted);
  state.index = index;
}

// The encoder stage towards a TR62XX file: two codes a byte, the earlier in
// the high nibble. A code waits for its partner from one call to the next;
// an unpaired last code is never written.
class AdpcmStreamEncoder {
 public:
  AdpcmStreamEncoder() = default;
  explicit AdpcmStreamEncoder(AdpcmState state) : state_(state) {}

  // Writes the bytes completed by `count` samples at `out` and returns how many.
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    // Locals, so that the byte stores cannot make the compiler reload them.
    AdpcmState state = state_;
    std::uint8_t* next = out;
    int i = 0;
    if (highFilled_ && count > 0) {
      *next++ = pending_ | AdpcmEncodeSample(samples[i++], state);
      highFilled_ = false;
    }
    for (; i + 1 < count; i += 2) {
      std::uint8_t high = AdpcmEncodeSample(samples[i], state);
      *next++ = static_cast<std::uint8_t>(high << 4 | AdpcmEncodeSample(samples[i + 1], state));
    }
    if (i < count) {
      pending_ = static_cast<std::uint8_t>(AdpcmEncodeSample(samples[i], state) << 4);
      highFilled_ = true;
    }
    state_ = state;
    return static_cast<std::size_t>(next - out);
  }

 private:
  AdpcmState state_ = {};
  std::uint8_t pending_ = 0;
  bool highFilled_ = false;
};
