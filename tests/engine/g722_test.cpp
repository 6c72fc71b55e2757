#include "g722.h"

#include <gtest/gtest.h>

#include <vector>

#include "codec_signals.h"
#include "spandsp_reference.h"

namespace {

// G.722's 24 filter coefficients, from the newest sample back.
constexpr int kFilter[24] = {3,    -11, -11,  53,   12,  -156, 32,   362, -210, -805, 951, 3876,
                             3876, 951, -805, -210, 362, 32,   -156, 12,  53,   -11,  -11, 3};

std::vector<std::uint8_t> SpandspEncode(const std::vector<std::int16_t>& samples) {
  g722_encode_state_t s;
  g722_encode_init(&s, 64000, 0);
  std::vector<std::uint8_t> bytes(samples.size() / 2);
  // spandsp reads samples in pairs: it is given the whole pairs only.
  bytes.resize(g722_encode(&s, bytes.data(), samples.data(), static_cast<int>(bytes.size() * 2)));
  return bytes;
}

// spandsp's output, and with its filters off each band's reconstructed
// signal: the lower band's at even places, the upper band's at odd ones.
std::vector<std::int16_t> SpandspDecode(const std::vector<std::uint8_t>& bytes, bool bands) {
  g722_decode_state_t s;
  g722_decode_init(&s, 64000, 0);
  s.itu_test_mode = bands;
  std::vector<std::int16_t> samples(2 * bytes.size());
  samples.resize(g722_decode(&s, samples.data(), bytes.data(), static_cast<int>(bytes.size())));
  return samples;
}

struct Bands {
  long low, high;  // before the limit to 15 bits
};

// The reference's analysis filter, each pair's sub-band signals.
std::vector<Bands> Analyse(const std::vector<std::int16_t>& s) {
  std::vector<Bands> bands;
  for (std::size_t n = 0; n < s.size() / 2; ++n) {
    long low = 0, high = 0;
    for (int j = 0; j < 24; ++j) {
      const long at = static_cast<long>(2 * n + 1) - j;
      if (at < 0) break;
      low += kFilter[j] * s[at];
      high += (j % 2 ? -kFilter[j] : kFilter[j]) * s[at];
    }
    bands.push_back({low >> 14, high >> 14});
  }
  return bands;
}

constexpr bool Overloads(long band) { return band < -16384 || band > 16383; }
constexpr std::int16_t Limit(long band) {
  return static_cast<std::int16_t>(band < -16384 ? -16384 : band > 16383 ? 16383 : band);
}

struct Synthesis {
  long value;  // before saturation
  std::int16_t sample;
};

// The reference's synthesis filter over spandsp's band signals: each
// output sample before and after its saturation to 16 bits.
std::vector<Synthesis> Synthesise(const std::vector<std::int16_t>& bandSamples) {
  std::vector<int> sum, difference;
  for (std::size_t i = 0; i + 1 < bandSamples.size(); i += 2) {
    const int low = bandSamples[i] >> 1, high = bandSamples[i + 1] >> 1;
    sum.push_back(low + high);
    difference.push_back(low - high);
  }
  std::vector<Synthesis> out;
  for (std::size_t n = 0; n < sum.size(); ++n) {
    long even = 0, odd = 0;
    for (std::size_t i = 0; i < 12 && i <= n; ++i) {
      even += kFilter[2 * i] * difference[n - i];
      odd += kFilter[2 * i + 1] * sum[n - i];
    }
    for (long v : {even >> 11, odd >> 11})
      out.push_back({v, static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v)});
  }
  return out;
}

}  // namespace

// Every signal: spandsp's bytes up to the first pair that overloads a band
// (the full-scale squares and noise do), where the reference limits the
// band to 15 bits and spandsp does not; all of them the band coder's over
// the limited bands of the test's own filter. In one call and split at
// every offset; an unpaired last sample is held, not written.
TEST(G722, SignalsEncodeAsSpandspUntilABandOverloads) {
  int overloaded = 0, changedBySpandsp = 0;
  for (const CodecSignal& signal : CodecSignals()) {
    SCOPED_TRACE(signal.name);
    const std::vector<std::int16_t>& in = signal.samples;
    const std::vector<std::uint8_t> reference = SpandspEncode(in);
    const std::vector<Bands> bands = Analyse(in);
    std::size_t exact = 0;
    while (exact < bands.size() && !Overloads(bands[exact].low) && !Overloads(bands[exact].high)) ++exact;
    overloaded += exact < bands.size();

    G722EncoderState whole;
    std::vector<std::uint8_t> bytes(in.size() / 2 + 1, 0xA5);
    ASSERT_EQ(G722Encode(in.data(), in.size(), bytes.data(), whole), in.size() / 2);
    EXPECT_EQ(bytes[in.size() / 2], 0xA5);
    EXPECT_EQ(whole.holding, in.size() % 2 == 1);
    bytes.resize(in.size() / 2);
    for (std::size_t i = 0; i < exact; ++i) ASSERT_EQ(bytes[i], reference[i]) << "pair " << i;
    changedBySpandsp += bytes != reference;

    G722EncoderState coder;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      ASSERT_EQ(bytes[i], G722EncodeBands(Limit(bands[i].low), Limit(bands[i].high), coder)) << "pair " << i;
    }

    EXPECT_EQ(EncodedInPieces<G722StreamEncoder>(in), bytes);
  }
  EXPECT_GE(overloaded, 2);
  EXPECT_GE(changedBySpandsp, 1);
}

// The bytes of every signal, and bytes of noise: the reference's filter over
// spandsp's bands, which is spandsp's output wherever it stays within 16
// bits; beyond them spandsp wraps where the reference saturates.
TEST(G722, StreamsDecodeAsTheReferenceFilterOverSpandspsBands) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams;
  for (const CodecSignal& signal : CodecSignals())
    streams.emplace_back(signal.name, SpandspEncode(signal.samples));
  streams.emplace_back("noise bytes", CodecNoiseBytes(20000));
  int saturated = 0;
  for (const auto& [name, bytes] : streams) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> plain = SpandspDecode(bytes, false);
    const std::vector<Synthesis> expected = Synthesise(SpandspDecode(bytes, true));
    ASSERT_EQ(expected.size(), 2 * bytes.size());

    G722DecoderState whole;
    std::vector<std::int16_t> samples(2 * bytes.size());
    G722Decode(bytes.data(), bytes.size(), samples.data(), whole);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ASSERT_EQ(static_cast<std::int16_t>(expected[i].value), plain[i]) << i;
      ASSERT_EQ(samples[i], expected[i].sample) << i;
      saturated += expected[i].sample != expected[i].value;
    }
    EXPECT_EQ(DecodedInPieces<G722DecoderState>(bytes, G722Decode), samples);
  }
  EXPECT_GT(saturated, 0);
}
