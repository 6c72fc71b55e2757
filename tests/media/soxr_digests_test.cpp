// --hq's converter makes the same values on every processor and system, at
// every pair of rates in a table: the digests recorded here once, on a
// processor with FMA. tests/media/same_on_every_processor.cmake runs this
// under emulated processors without it; Windows runs it under Wine.
//
// After a deliberate change of the output, print the new table with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 media_test --gtest_filter='SoxrDigests.*'
// and replace soxr_digests.inc with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "corpus_signal.h"
#include "soxr_resampler.h"

namespace {

constexpr RecordedDigest kRecorded[] = {
#include "soxr_digests.inc"
};

// Every value's bits, a tenth of a second of the corpus signal from `in` to `out`.
Bytes Converted(std::uint32_t in, std::uint32_t out) {
  const std::vector<std::int16_t> signal = CorpusSignal(in, in / 10, in);
  const std::vector<double> values(signal.begin(), signal.end());
  Bytes bytes;
  auto add = [&](const double* made, int count) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(made);
    bytes.insert(bytes.end(), first, first + count * sizeof(double));
  };
  SoxrResampler resampler(in, out);
  resampler.Process(values.data(), static_cast<int>(values.size()), add);
  resampler.Process(nullptr, 0, add);
  return bytes;
}

TEST(SoxrDigests, EveryPairOfRatesGivesTheRecordedValues) {
  // The rates recordings come at, and odd ones; to the device's and to the
  // rates that other outputs may take.
  const std::uint32_t inputs[] = {8000,  11025, 12000, 16000, 22050,  24000,  32000, 37800,
                                  44100, 48000, 88200, 96000, 176400, 192000, 7999,  44056};
  const std::uint32_t outputs[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
  std::map<std::string, std::uint64_t> digests;
  for (std::uint32_t out : outputs) {
    for (std::uint32_t in : inputs) {
      if (in != out) digests[std::to_string(in) + "-to-" + std::to_string(out)] = CorpusDigest(Converted(in, out), "");
    }
  }
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) std::cout << DigestTable(digests);
  EXPECT_EQ(DigestDifferences(digests, kRecorded), std::vector<std::string>{});
}

}  // namespace
