// The engine's exp, log10 and pow give the values of glibc's FMA build on
// every processor and system: the digests recorded here once, on a processor
// with FMA. tests/media/same_on_every_processor.cmake runs this under
// emulated processors without it; Windows runs it under Wine; the page's
// tests hold the page's libm against the same digests.
//
// After a deliberate change, print the new table with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 engine_test --gtest_filter='GlibcMath.*'
// and replace glibc_math_digests.inc with it.
#include "glibc_math_digests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr RecordedDigest kRecorded[] = {
#include "glibc_math_digests.inc"
};

TEST(GlibcMath, GivesTheRecordedValues) {
  const std::map<std::string, std::uint64_t> digests = GlibcMathDigests();
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) std::cout << DigestTable(digests);
  EXPECT_EQ(DigestDifferences(digests, kRecorded), std::vector<std::string>{});
}

}  // namespace
