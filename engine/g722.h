// G.722 codec at 64 kbit/s: 16 kHz samples, one byte a pair of them, six
// bits of the lower sub-band below two of the upper, in ITU-T's arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The adaptive predictor and quantiser of one sub-band. The names are
// G.722's signals: NB, DET, S, SZ, R, P, A, B, D.
struct G722Band {
  std::int16_t logScale = 0;                    // NB
  std::int16_t scale = 0;                       // DET
  std::int16_t estimate = 0;                    // S
  std::int16_t zeroEstimate = 0;                // SZ
  std::int16_t lastReconstructed = 0;           // R, one sample back
  std::array<std::int16_t, 2> partial = {};     // P, one and two samples back
  std::array<std::int16_t, 2> poles = {};       // A1, A2
  std::array<std::int16_t, 6> zeros = {};       // B1..B6
  std::array<std::int16_t, 7> difference = {};  // D, now and six samples back
};

// The quadrature mirror filter's last 12 sample pairs, each stored twice so
// that the 12 newest always lie side by side: slot `newest + 1` onwards.
struct G722FilterHistory {
  std::array<std::int16_t, 24> first = {};   // the earlier sample of each pair (or sum, decoding)
  std::array<std::int16_t, 24> second = {};  // the later sample of each pair (or difference)
  int newest = 11;
};

// A stream's state; every stream starts from this reset state.
struct G722EncoderState {
  G722FilterHistory filter;
  G722Band low{.scale = 32};
  G722Band high{.scale = 8};
  std::int16_t held = 0;  // a sample waiting for its partner
  bool holding = false;
};

struct G722DecoderState {
  G722FilterHistory filter;
  G722Band low{.scale = 32};
  G722Band high{.scale = 8};
};

// Codes the pair of samples `earlier`, `later` into one byte.
std::uint8_t G722EncodePair(std::int16_t earlier, std::int16_t later, G722EncoderState& state);

// Codes one pair's sub-band signals, each within 15 bits, into one byte:
// the coder that follows the analysis filter.
std::uint8_t G722EncodeBands(std::int16_t low, std::int16_t high, G722EncoderState& state);

// Decodes one byte into two samples, the earlier first.
void G722DecodeByte(std::uint8_t byte, G722DecoderState& state, std::int16_t* samples);

// Codes `count` samples and returns how many bytes it wrote at `out`
// (at most (count + 1) / 2). An unpaired last sample is held for the next
// call; one still held at the end of a stream is never written.
std::size_t G722Encode(const std::int16_t* samples, std::size_t count, std::uint8_t* out,
                       G722EncoderState& state);

// Decodes `count` bytes into 2 * `count` samples.
void G722Decode(const std::uint8_t* bytes, std::size_t count, std::int16_t* samples, G722DecoderState& state);

// The encoder stage towards a G.722 file: a byte a pair of samples.
class G722StreamEncoder {
 public:
  // Writes the bytes completed by `count` samples at `out` and returns how many.
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    return G722Encode(samples, static_cast<std::size_t>(count), out, state_);
  }

 private:
  G722EncoderState state_;
};
