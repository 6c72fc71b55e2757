/*
 * Holds the Vox codec to spandsp's, bit for bit, in both directions. Signals are encoded by both
 * and the bytes compared; spandsp's bytes, and noise, are then decoded by both. Encoder and
 * decoder carry state from call to call, so each run starts from a fresh state and is repeated in
 * pieces.
 */
#include "vox.h"

#include <gtest/gtest.h>

#include <vector>

#include "codec_signals.h"
#include "spandsp_reference.h"

namespace {

std::vector<std::uint8_t> SpandspEncode(const std::vector<std::int16_t>& samples) {
  oki_adpcm_state_t s;
  oki_adpcm_init(&s, 32000);
  // The buffer has room to spare and is then cut to the count that spandsp returns.
  std::vector<std::uint8_t> bytes(samples.size() / 2 + 1);
  bytes.resize(oki_adpcm_encode(&s, bytes.data(), samples.data(), static_cast<int>(samples.size())));
  return bytes;
}

std::vector<std::int16_t> SpandspDecode(const std::vector<std::uint8_t>& bytes) {
  oki_adpcm_state_t s;
  oki_adpcm_init(&s, 32000);
  // A byte holds two 4-bit codes, hence two samples.
  std::vector<std::int16_t> samples(2 * bytes.size());
  samples.resize(oki_adpcm_decode(&s, samples.data(), bytes.data(), static_cast<int>(bytes.size())));
  return samples;
}

}  // namespace

TEST(Vox, ResetStateIsSpandsps) {
  oki_adpcm_state_t s;
  oki_adpcm_init(&s, 32000);
  const VoxState state;
  EXPECT_EQ(state.predicted, s.last);
  EXPECT_EQ(state.index, s.step_index);
  // Equal indexes alone would not show that the step table starts at the right value.
  EXPECT_EQ(VoxStepTable[state.index], 16);
}

// Every signal: spandsp's bytes, in one call and split at every offset. Like
// spandsp, an unpaired last sample waits for a partner and is never written.
TEST(Vox, SignalsEncodeAsSpandsp) {
  for (const CodecSignal& signal : CodecSignals()) {
    SCOPED_TRACE(signal.name);
    const std::vector<std::int16_t>& in = signal.samples;
    const std::vector<std::uint8_t> reference = SpandspEncode(in);
    ASSERT_EQ(reference.size(), in.size() / 2);

    VoxStreamEncoder whole;
    // The extra byte is a guard: it must still be 0xA5 afterwards, or the encoder wrote more than
    // size / 2 bytes.
    std::vector<std::uint8_t> bytes(in.size() / 2 + 1, 0xA5);
    ASSERT_EQ(whole(in.data(), static_cast<int>(in.size()), bytes.data()), in.size() / 2);
    EXPECT_EQ(bytes.back(), 0xA5);
    // With an odd count the last code is held in the encoder, waiting for the other half of its
    // byte.
    EXPECT_EQ(whole.HasPendingCode(), in.size() % 2 == 1);
    bytes.pop_back();
    ASSERT_EQ(bytes, reference);

    EXPECT_EQ(EncodedInPieces<VoxStreamEncoder>(in), reference);
  }
}

// The bytes of every signal, and bytes of noise, decode to spandsp's
// samples: the 12-bit values scaled to 16 bits.
TEST(Vox, StreamsDecodeAsSpandsp) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams;
  for (const CodecSignal& signal : CodecSignals())
    streams.emplace_back(signal.name, SpandspEncode(signal.samples));
  streams.emplace_back("noise bytes", CodecNoiseBytes(20000));
  for (const auto& [name, bytes] : streams) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> reference = SpandspDecode(bytes);
    VoxState state;
    std::vector<std::int16_t> samples(2 * bytes.size());
    VoxDecodeBlock(bytes.data(), bytes.size(), samples.data(), state);
    ASSERT_EQ(samples, reference);
    // Scaling 12 bits to 16 multiplies by 16, so the low four bits stay zero.
    for (std::int16_t s : samples) ASSERT_EQ(s % 16, 0);

    EXPECT_EQ(DecodedInPieces<VoxState>(bytes, VoxDecodeBlock), reference);
  }
}
