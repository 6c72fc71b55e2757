// Dialogic VOX (OKI ADPCM) sample codec: 12-bit samples, two 4-bit codes a
// byte, the earlier in the high nibble, in Dialogic's own arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The predictor state of one coded stream. A file starts from this state:
// the predictor at 0 and the smallest step, 16.
struct VoxState {
  std::int16_t predicted = 0;  // 12-bit, -2048..2047
  std::int16_t index = 0;
};

inline constexpr int kVoxSteps = 49;

// The OKI step sizes.
inline constexpr std::array<std::int16_t, kVoxSteps> VoxStepTable = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,   66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307,  337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552,
};

// The index adjustment, indexed by the code without its sign bit.
inline constexpr std::array<std::int8_t, 8> VoxIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8};

// Returns the 12-bit sample that `code` (0..15) decodes to. Each term of the
// move is truncated on its own, as Dialogic's cards compute it: one
// multiplication by (2 * magnitude + 1) / 8 rounds differently.
constexpr std::int16_t VoxDecodeSample12(std::uint8_t code, VoxState& state) {
  const int step = VoxStepTable[state.index];
  int move = step >> 3;
  if (code & 4) move += step;
  if (code & 2) move += step >> 1;
  if (code & 1) move += step >> 2;
  int predicted = state.predicted + ((code & 8) ? -move : move);
  if (predicted > 2047) predicted = 2047;
  if (predicted < -2048) predicted = -2048;
  int index = state.index + VoxIndexTable[code & 7];
  if (index < 0) index = 0;
  if (index > kVoxSteps - 1) index = kVoxSteps - 1;
  state.predicted = static_cast<std::int16_t>(predicted);
  state.index = static_cast<std::int16_t>(index);
  return state.predicted;
}

// The 16-bit sample that `code` decodes to: the 12-bit value scaled up.
constexpr std::int16_t VoxDecodeSample(std::uint8_t code, VoxState& state) {
  return static_cast<std::int16_t>(VoxDecodeSample12(code, state) * 16);
}

// Codes the sample's top 12 bits. Predicts from what a decoder will play, so
// the encoder's state always equals the decoder's.
constexpr std::uint8_t VoxEncodeSample(std::int16_t sample, VoxState& state) {
  int step = VoxStepTable[state.index];
  int diff = (sample >> 4) - state.predicted;
  unsigned code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  if (diff >= step) {
    code |= 4;
    diff -= step;
  }
  if (diff >= step >> 1) {
    code |= 2;
    diff -= step >> 1;
  }
  if (diff >= step >> 2) code |= 1;
  VoxDecodeSample12(static_cast<std::uint8_t>(code), state);
  return static_cast<std::uint8_t>(code);
}

// Decodes `count` bytes, high nibble first, into 2 * `count` samples.
void VoxDecodeBlock(const std::uint8_t* bytes, std::size_t count, std::int16_t* samples, VoxState& state);

// The encoder stage towards a VOX file. A code waits for its partner from one call
// to the next; an unpaired last code is never written, so a file holds only
// samples that were given, as a TR62XX file does.
class VoxStreamEncoder {
 public:
  VoxStreamEncoder() = default;
  explicit VoxStreamEncoder(VoxState state) : state_(state) {}

  // Writes the bytes completed by `count` samples at `out` and returns how many.
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out);

  const VoxState& State() const { return state_; }
  bool HasPendingCode() const { return highFilled_; }

 private:
  VoxState state_ = {};
  std::uint8_t pending_ = 0;
  bool highFilled_ = false;
};
