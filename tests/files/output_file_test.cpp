// An output that finds a file in its place when it is committed: the file
// stays until the caller chooses to replace it, and nothing else is left.
#include "output_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

struct Row {
  const char* name;
  bool replaceAfterAll;
};

class FileInTheWayTest : public testing::TestWithParam<Row> {};

TEST_P(FileInTheWayTest, StaysUntilReplacedAndNoTemporaryFileRemains) {
  ScratchDir dir;
  {
    OutputFile output;
    ASSERT_TRUE(output.OpenReplacing(dir / "out.tr", /*durable=*/true, /*replace=*/false));
    std::fputs("new", output.stream());
    dir.Write("out.tr", "made meanwhile");
    ASSERT_EQ(output.Commit(), CommitResult::OutputExists);
    EXPECT_EQ(dir.Read("out.tr"), "made meanwhile");
    if (GetParam().replaceAfterAll) {
      EXPECT_EQ(output.CommitReplacing(), CommitResult::Done);
    }
  }
  EXPECT_EQ(dir.Read("out.tr"), GetParam().replaceAfterAll ? "new" : "made meanwhile");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"out.tr"});
}

INSTANTIATE_TEST_SUITE_P(Answers, FileInTheWayTest, testing::Values(Row{"Replaced", true}, Row{"Kept", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
