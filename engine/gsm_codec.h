// GSM 06.10 full rate through libgsm, its reference: 160 samples a frame of
// 33 bytes, or, in WAV (Microsoft's GSM 6.10, format 0x31), 320 samples a
// block of 65 bytes, two frames packed as libgsm's WAV49 option packs them.
// The one codec the engine does not compute itself: the PBXs use libgsm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr int kGsmFrameSamples = 160;
inline constexpr int kGsmFrameBytes = 33;
inline constexpr int kGsmWavBlockSamples = 2 * kGsmFrameSamples;
inline constexpr int kGsmWavBlockBytes = 65;

// A libgsm state, one a stream and one a direction.
class GsmState {
 public:
  explicit GsmState(bool wav49);
  struct gsm_state* get() const { return state_.get(); }

 private:
  struct Destroy {
    void operator()(struct gsm_state* state) const;
  };
  std::unique_ptr<struct gsm_state, Destroy> state_;
};

// Whole units (frames, or WAV blocks) into samples.
class GsmDecoder {
 public:
  explicit GsmDecoder(bool wav49) : state_(wav49), wav49_(wav49) {}

  std::uint32_t UnitBytes() const { return wav49_ ? kGsmWavBlockBytes : kGsmFrameBytes; }
  std::uint32_t UnitSamples() const { return wav49_ ? kGsmWavBlockSamples : kGsmFrameSamples; }

  // Decodes `units` units into UnitSamples() samples each; false where a
  // frame is no GSM frame (its first nibble is not GSM's 0xD): what came
  // before it is decoded.
  bool Decode(const std::uint8_t* codes, std::size_t units, std::int16_t* out);

 private:
  GsmState state_;
  bool wav49_;
};

// The encoder stage towards a GSM file: samples wait for a whole unit from
// one call to the next, and Flush writes the last unit padded with silence.
class GsmStreamEncoder {
 public:
  explicit GsmStreamEncoder(bool wav49) : state_(wav49), wav49_(wav49) {}

  // Writes the units completed by `count` samples at `out` and returns how many bytes.
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out);
  // The last unit, where samples wait for one; its bytes.
  std::size_t Flush(std::uint8_t* out);

 private:
  std::size_t EncodeUnit(std::uint8_t* out);

  GsmState state_;
  bool wav49_;
  std::int16_t pending_[kGsmWavBlockSamples] = {};
  int filled_ = 0;
};
