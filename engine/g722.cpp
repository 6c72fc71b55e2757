#include "g722.h"

namespace {

// The quadrature mirror filter's coefficients, the oldest sample's first.
constexpr std::array<std::int16_t, 12> kFilterForward = {3,    -11,  12,  32,   -210, 951,
                                                         3876, -805, 362, -156, 53,   -11};
constexpr std::array<std::int16_t, 12> kFilterReverse = {-11, 53,   -156, 362, -805, 3876,
                                                         951, -210, 32,   12,  -11,  3};

// The lower band's quantiser: decision levels, and the 6-bit codes of each
// interval for either sign.
constexpr std::array<std::int16_t, 30> kLowLevels = {
    0,   35,  72,  110, 150,  190,  233,  276,  323,  370,  422,  473,  530,  587,  650,
    714, 786, 858, 940, 1023, 1121, 1219, 1339, 1458, 1612, 1765, 1980, 2195, 2557, 2919};
constexpr std::array<std::uint8_t, 31> kLowCodesNegative = {0,  63, 62, 31, 30, 29, 28, 27, 26, 25, 24,
                                                            23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                                            12, 11, 10, 9,  8,  7,  6,  5,  4};
constexpr std::array<std::uint8_t, 31> kLowCodesPositive = {0,  61, 60, 59, 58, 57, 56, 55, 54, 53, 52,
                                                            51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
                                                            40, 39, 38, 37, 36, 35, 34, 33, 32};

// Inverse quantisers: the lower band's 6 bits (for the output) and 4 bits
// (for the predictor), and the upper band's 2.
constexpr std::array<std::int16_t, 64> kLowInverse6 = {
    -136,  -136,  -136,  -136,  -24808, -21904, -19008, -16704, -14984, -13512, -12280, -11192, -10232,
    -9360, -8576, -7856, -7192, -6576,  -6000,  -5456,  -4944,  -4464,  -4008,  -3576,  -3168,  -2776,
    -2400, -2032, -1688, -1360, -1040,  -728,   24808,  21904,  19008,  16704,  14984,  13512,  12280,
    11192, 10232, 9360,  8576,  7856,   7192,   6576,   6000,   5456,   4944,   4464,   4008,   3576,
    3168,  2776,  2400,  2032,  1688,   1360,   1040,   728,    432,    136,    -432,   -136};
constexpr std::array<std::int16_t, 16> kLowInverse4 = {
    0, -20456, -12896, -8968, -6288, -4240, -2584, -1200, 20456, 12896, 8968, 6288, 4240, 2584, 1200, 0};
constexpr std::array<std::int16_t, 4> kHighInverse = {-7408, -1616, 7408, 1616};

// The log scale factor's adaptation: the lower band by the magnitude of its
// 4-bit code, the upper band by that of its code.
constexpr std::array<std::uint8_t, 16> kLowMagnitude = {0, 7, 6, 5, 4, 3, 2, 1, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr std::array<std::int16_t, 8> kLowLogWeight = {-60, -30, 58, 172, 334, 538, 1198, 3042};
constexpr std::array<std::uint8_t, 4> kHighMagnitude = {2, 1, 2, 1};
constexpr std::array<std::int16_t, 3> kHighLogWeight = {0, -214, 798};

// The inverse log table of the scale factor's mantissa.
constexpr std::array<std::int16_t, 32> kScaleMantissa = {
    2048, 2093, 2139, 2186, 2233, 2282, 2332, 2383, 2435, 2489, 2543, 2599, 2656, 2714, 2774, 2834,
    2896, 2960, 3025, 3091, 3158, 3228, 3298, 3371, 3444, 3520, 3597, 3676, 3756, 3838, 3922, 4008};

constexpr std::int16_t Saturate16(std::int32_t v) {
  return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}
constexpr std::int16_t Saturate15(std::int32_t v) {
  return static_cast<std::int16_t>(v > 16383 ? 16383 : v < -16384 ? -16384 : v);
}
constexpr std::int16_t Add(std::int16_t a, std::int16_t b) { return Saturate16(a + b); }
constexpr std::int16_t Subtract(std::int16_t a, std::int16_t b) { return Saturate16(a - b); }
// A product in Q15, truncated, as the reference stores it in 16 bits.
constexpr std::int16_t MultiplyQ15(std::int32_t a, std::int32_t b) {
  return static_cast<std::int16_t>((a * b) >> 15);
}
constexpr bool SignsDiffer(std::int16_t a, std::int16_t b) { return (a ^ b) < 0; }
constexpr std::int32_t Magnitude(std::int16_t v) { return v < 0 ? -v : v; }

// LOGSCL / LOGSCH, then SCALEL / SCALEH: `shift` is 8 for the lower band
// and 10 for the upper.
void AdaptScale(G722Band& band, std::int32_t weight, std::int32_t ceiling, int shift) {
  std::int32_t nb = ((band.logScale * 127) >> 7) + weight;
  if (nb < 0) nb = 0;
  if (nb > ceiling) nb = ceiling;
  band.logScale = static_cast<std::int16_t>(nb);
  const std::int32_t mantissa = kScaleMantissa[(nb >> 6) & 31];
  const int right = shift - (nb >> 11);
  const std::int32_t scaled = right < 0 ? mantissa << -right : mantissa >> right;
  band.scale = static_cast<std::int16_t>(scaled << 2);
}

// Block 4 of either band: the pole and zero predictors adapted to the
// quantised difference `dq`, and the next estimate.
void AdaptPredictor(G722Band& band, std::int16_t dq) {
  const std::int16_t r = Add(band.estimate, dq);
  const std::int16_t p = Add(band.zeroEstimate, dq);

  // UPPOL2
  const std::int16_t a1Times4 = Saturate16(band.poles[0] * 4);
  std::int32_t wd = SignsDiffer(p, band.partial[0]) ? a1Times4 : -a1Times4;
  if (wd > 32767) wd = 32767;
  std::int16_t a2 = static_cast<std::int16_t>((SignsDiffer(p, band.partial[1]) ? -128 : 128) + (wd >> 7) +
                                              ((band.poles[1] * 32512) >> 15));
  if (Magnitude(a2) > 12288) a2 = a2 < 0 ? -12288 : 12288;

  // UPPOL1
  std::int16_t a1 = Add(SignsDiffer(p, band.partial[0]) ? -192 : 192, MultiplyQ15(band.poles[0], 32640));
  const std::int16_t a1Limit = Subtract(15360, a2);
  if (Magnitude(a1) > a1Limit) a1 = a1 < 0 ? static_cast<std::int16_t>(-a1Limit) : a1Limit;

  // FILTEP
  const std::int16_t poleEstimate =
      Add(MultiplyQ15(a1, Add(r, r)), MultiplyQ15(a2, Add(band.lastReconstructed, band.lastReconstructed)));
  band.lastReconstructed = r;
  band.poles = {a1, a2};
  band.partial = {p, band.partial[0]};

  // UPZERO, DELAYA and FILTEZ, oldest first so that each step reads the
  // difference it needs before the delay line moves on.
  const std::int16_t gain = dq == 0 ? 0 : 128;
  band.difference[0] = dq;
  std::int32_t zeroEstimate = 0;
  for (int i = 5; i >= 0; --i) {
    const std::int16_t sign =
        SignsDiffer(band.difference[i + 1], dq) ? static_cast<std::int16_t>(-gain) : gain;
    band.zeros[i] = Add(sign, MultiplyQ15(band.zeros[i], 32640));
    zeroEstimate += (band.zeros[i] * Add(band.difference[i], band.difference[i])) >> 15;
    band.difference[i + 1] = band.difference[i];
  }
  band.zeroEstimate = Saturate16(zeroEstimate);

  // PREDIC
  band.estimate = Add(poleEstimate, band.zeroEstimate);
}

// Stores a pair in the filter's history and returns the dot products of the
// 12 newest earlier samples with the forward coefficients and of the 12
// newest later ones with the reverse coefficients.
struct FilterSums {
  std::int32_t first;
  std::int32_t second;
};

FilterSums Filter(G722FilterHistory& h, std::int16_t first, std::int16_t second) {
  h.newest = h.newest == 11 ? 0 : h.newest + 1;
  h.first[h.newest] = h.first[h.newest + 12] = first;
  h.second[h.newest] = h.second[h.newest + 12] = second;
  const std::int16_t* f = &h.first[h.newest + 1];
  const std::int16_t* s = &h.second[h.newest + 1];
  FilterSums sums{0, 0};
  for (int k = 0; k < 12; ++k) {
    sums.first += f[k] * kFilterForward[k];
    sums.second += s[k] * kFilterReverse[k];
  }
  return sums;
}

}  // namespace

std::uint8_t G722EncodePair(std::int16_t earlier, std::int16_t later, G722EncoderState& state) {
  // The analysis filter's DC gain is 4096 a filter; the bands are 15-bit,
  // limited as the reference limits them.
  const FilterSums sums = Filter(state.filter, earlier, later);
  return G722EncodeBands(Saturate15((sums.second + sums.first) >> 14),
                         Saturate15((sums.second - sums.first) >> 14), state);
}

std::uint8_t G722EncodeBands(std::int16_t xLow, std::int16_t xHigh, G722EncoderState& state) {
  // The lower band: QUANTL, INVQAL, the scale and the predictor.
  G722Band& low = state.low;
  const std::int16_t el = Subtract(xLow, low.estimate);
  const std::int32_t magnitude = el >= 0 ? el : ~el;
  int interval = 1;
  while (interval < 30 && magnitude >= ((kLowLevels[interval] * low.scale) >> 12)) ++interval;
  const unsigned lowCode = el < 0 ? kLowCodesNegative[interval] : kLowCodesPositive[interval];
  const unsigned low4 = lowCode >> 2;
  const std::int16_t dLow = MultiplyQ15(low.scale, kLowInverse4[low4]);
  AdaptScale(low, kLowLogWeight[kLowMagnitude[low4]], 18432, 8);
  AdaptPredictor(low, dLow);

  // The upper band: QUANTH, INVQAH, the scale and the predictor.
  G722Band& high = state.high;
  const std::int16_t eh = Subtract(xHigh, high.estimate);
  const std::int32_t highMagnitude = eh >= 0 ? eh : ~eh;
  const bool outer = highMagnitude >= ((564 * high.scale) >> 12);
  const unsigned highCode = eh < 0 ? (outer ? 0 : 1) : (outer ? 2 : 3);
  const std::int16_t dHigh = MultiplyQ15(high.scale, kHighInverse[highCode]);
  AdaptScale(high, kHighLogWeight[kHighMagnitude[highCode]], 22528, 10);
  AdaptPredictor(high, dHigh);

  return static_cast<std::uint8_t>(highCode << 6 | lowCode);
}

void G722DecodeByte(std::uint8_t byte, G722DecoderState& state, std::int16_t* samples) {
  // The lower band: the output from all 6 bits, the predictor from the top 4.
  G722Band& low = state.low;
  const unsigned lowCode = byte & 0x3F;
  const unsigned low4 = lowCode >> 2;
  const std::int16_t rLow = Saturate15(low.estimate + ((low.scale * kLowInverse6[lowCode]) >> 15));
  const std::int16_t dLow = MultiplyQ15(low.scale, kLowInverse4[low4]);
  AdaptScale(low, kLowLogWeight[kLowMagnitude[low4]], 18432, 8);
  AdaptPredictor(low, dLow);

  G722Band& high = state.high;
  const unsigned highCode = byte >> 6;
  const std::int16_t dHigh = MultiplyQ15(high.scale, kHighInverse[highCode]);
  const std::int16_t rHigh = Saturate15(dHigh + high.estimate);
  AdaptScale(high, kHighLogWeight[kHighMagnitude[highCode]], 22528, 10);
  AdaptPredictor(high, dHigh);

  // The synthesis filter; its DC gain of 4096 less the 15-bit bands' one
  // bit is the shift, and the output saturates as the reference's does.
  const FilterSums sums =
      Filter(state.filter, static_cast<std::int16_t>(rLow + rHigh), static_cast<std::int16_t>(rLow - rHigh));
  samples[0] = Saturate16(sums.second >> 11);
  samples[1] = Saturate16(sums.first >> 11);
}

std::size_t G722Encode(const std::int16_t* samples, std::size_t count, std::uint8_t* out,
                       G722EncoderState& state) {
  std::uint8_t* next = out;
  std::size_t i = 0;
  if (state.holding && count > 0) {
    *next++ = G722EncodePair(state.held, samples[i++], state);
    state.holding = false;
  }
  for (; i + 1 < count; i += 2) *next++ = G722EncodePair(samples[i], samples[i + 1], state);
  if (i < count) {
    state.held = samples[i];
    state.holding = true;
  }
  return static_cast<std::size_t>(next - out);
}

void G722Decode(const std::uint8_t* bytes, std::size_t count, std::int16_t* samples,
                G722DecoderState& state) {
  for (std::size_t i = 0; i < count; ++i) G722DecodeByte(bytes[i], state, samples + 2 * i);
}
