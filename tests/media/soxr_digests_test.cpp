// --hq's converter makes the same values on every processor and system, at
// every pair of rates in a table: the digests recorded here once, on a
// processor with FMA. tests/media/same_on_every_processor.cmake runs this
// under emulated processors without it; Windows runs it under Wine; the
// page's tests hold its own build against the same.
//
// After a deliberate change of the output, print the new table with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 media_test --gtest_filter='SoxrDigests.*'
// and replace soxr_digests.inc with it.
#include "soxr_digests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr RecordedDigest kRecorded[] = {
#include "soxr_digests.inc"
};

TEST(SoxrDigests, EveryPairOfRatesGivesTheRecordedValues) {
  const std::map<std::string, std::uint64_t> digests = SoxrDigests();
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) std::cout << DigestTable(digests);
  EXPECT_EQ(DigestDifferences(digests, kRecorded), std::vector<std::string>{});
}

}  // namespace
