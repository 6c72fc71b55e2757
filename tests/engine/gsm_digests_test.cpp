// libgsm gives the same bytes in every build: Debian's library natively, its
// source compiled for Windows and the page. Digests recorded natively, where
// gsm_test.cpp holds the codec against toast and sox.
//
// After a deliberate change, print the new lines with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 engine_test --gtest_filter='GsmDigests.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "corpus_signal.h"
#include "gsm_codec.h"

namespace {

constexpr RecordedDigest kRecorded[] = {
    {"decode-noise-frames", 0x491e2271fa6ac7ceu},
    {"decode-noise-wav", 0x2860c0a31c95a5eeu},
    {"encode-frames", 0x8cf391c9ca8fb775u},
    {"encode-wav", 0x8e9a08ae06f77f06u},
};

Bytes Encode(const std::vector<std::int16_t>& samples, bool wav49) {
  GsmStreamEncoder encoder(wav49);
  Bytes out(samples.size() + 2 * kGsmWavBlockBytes);
  std::size_t made = encoder(samples.data(), static_cast<int>(samples.size()), out.data());
  made += encoder.Flush(out.data() + made);
  out.resize(made);
  return out;
}

Bytes Decode(Bytes codes, bool wav49) {
  GsmDecoder decoder(wav49);
  if (!wav49)
    for (std::size_t at = 0; at < codes.size(); at += kGsmFrameBytes) codes[at] = 0xD0 | (codes[at] & 0x0F);
  const std::size_t units = codes.size() / decoder.UnitBytes();
  std::vector<std::int16_t> samples(units * decoder.UnitSamples());
  EXPECT_TRUE(decoder.Decode(codes.data(), units, samples.data()));
  Bytes bytes;
  for (std::int16_t s : samples) PutU16(bytes, static_cast<std::uint16_t>(s));
  return bytes;
}

TEST(GsmDigests, EveryBuildGivesTheRecordedBytes) {
  const std::vector<std::int16_t> signal = CorpusSignal(8000, 8000 * 3 + 77, 11);
  std::map<std::string, std::uint64_t> digests = {
      {"encode-frames", CorpusDigest(Encode(signal, false), {})},
      {"encode-wav", CorpusDigest(Encode(signal, true), {})},
      {"decode-noise-frames", CorpusDigest(Decode(CorpusNoise(33 * 500, 12), false), {})},
      {"decode-noise-wav", CorpusDigest(Decode(CorpusNoise(65 * 250, 13), true), {})},
  };
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) std::cout << DigestTable(digests);
  EXPECT_EQ(DigestDifferences(digests, kRecorded), std::vector<std::string>{});
}

}  // namespace
