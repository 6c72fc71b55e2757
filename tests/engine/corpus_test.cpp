// Every build gives the same bytes: conversions of a fixed corpus, in every
// direction, checked against digests recorded once. The same table holds on
// Linux and on Windows, at every optimisation level.
//
// After a deliberate change of the output, print the new table with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 engine_test --gtest_filter='Corpus.*'
// and replace corpus_digests.inc with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "corpus_signal.h"
#include "test_files.h"

namespace {

constexpr RecordedDigest kRecorded[] = {
#include "corpus_digests.inc"
};

// Each conversion's output and progress lines, by name.
std::map<std::string, std::uint64_t> ConvertCorpus() {
  std::map<std::string, std::uint64_t> digests;
  const std::uint32_t rates[] = {4000, 7999, 8000, 8001, 11025, 16000, 22050, 32000, 44100, 48000, 96000, 192000};
  std::uint64_t seed = 1;
  for (std::uint32_t rate : rates) {
    for (std::uint16_t channels : {1, 2}) {
      for (int bits : {8, 16}) {
        std::vector<std::int16_t> samples = CorpusSignal(rate, (rate / 3 + 7) * channels, seed++);
        Bytes wav;
        if (bits == 16) {
          wav = Pcm16Wav(rate, channels, samples);
        } else {
          Bytes codes;
          for (std::int16_t s : samples) codes.push_back(static_cast<std::uint8_t>((s >> 8) + 128));
          wav = Pcm8Wav(rate, channels, codes);
        }
        for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
          std::string name = std::to_string(rate) + (channels == 1 ? "-mono-" : "-stereo-") +
                             std::to_string(bits) + (device == dfTR62XX ? "bit-to-tr" : "bit-to-mb");
          EngineRun c = Convert(wav, Direction::ToDevice, device);
          EXPECT_EQ(c.result, convOk) << name;
          digests[name] = CorpusDigest(c.output, c.log);
        }
      }
    }
  }
  for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
    EngineRun c = Convert(CorpusNoise(24001, 100 + device), Direction::FromDevice, device);
    EXPECT_EQ(c.result, convOk);
    digests[device == dfTR62XX ? "tr-to-wav" : "mb-to-wav"] = CorpusDigest(c.output, c.log);
  }
  return digests;
}

TEST(Corpus, EveryConversionGivesTheRecordedBytes) {
  std::map<std::string, std::uint64_t> digests = ConvertCorpus();
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) std::cout << DigestTable(digests);
  EXPECT_EQ(DigestDifferences(digests, kRecorded), std::vector<std::string>{});
}

}  // namespace
