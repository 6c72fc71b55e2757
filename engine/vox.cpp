/*
 * Runs the VOX sample codec over blocks, carrying the predictor state, and in the encoder a
 * half-filled byte, from call to call, so that block sizes do not change the result.
 */
#include "vox.h"

void VoxDecodeBlock(const std::uint8_t* bytes, std::size_t count, std::int16_t* samples, VoxState& state) {
  VoxState s = state;
  for (std::size_t i = 0; i < count; ++i) {
    samples[2 * i] = VoxDecodeSample(static_cast<std::uint8_t>(bytes[i] >> 4), s);
    samples[2 * i + 1] = VoxDecodeSample(static_cast<std::uint8_t>(bytes[i] & 0x0F), s);
  }
  state = s;
}

std::size_t VoxStreamEncoder::operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
  // Locals, so that the byte stores cannot make the compiler reload them.
  VoxState state = state_;
  std::uint8_t* next = out;
  int i = 0;
  // Completes the byte an earlier call left half full.
  if (highFilled_ && count > 0) {
    *next++ = pending_ | VoxEncodeSample(samples[i++], state);
    highFilled_ = false;
  }
  for (; i + 1 < count; i += 2) {
    // A statement of its own, because both calls change the state and the earlier sample must come
    // first.
    std::uint8_t high = VoxEncodeSample(samples[i], state);
    *next++ = static_cast<std::uint8_t>(high << 4 | VoxEncodeSample(samples[i + 1], state));
  }
  if (i < count) {
    pending_ = static_cast<std::uint8_t>(VoxEncodeSample(samples[i], state) << 4);
    highFilled_ = true;
  }
  state_ = state;
  return static_cast<std::size_t>(next - out);
}
