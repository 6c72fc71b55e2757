// The checks before a conversion opens its files, in the order every front
// end makes them.
#include "path_check.h"

#include <gtest/gtest.h>

namespace {

// The first part of the identity is fixed at 1, so two calls with the same id describe one and the
// same file, and different ids describe two files.
FileStatus File(std::uint64_t id, bool writable = true) {
  return {FileKind::Regular, FileId{1, id}, writable};
}

TEST(CheckPaths, FindsTheFirstProblemInOrder) {
  const FileStatus missing{};
  const FileStatus directory{FileKind::Directory, FileId{1, 9}, true};
  // A device carries no identity, so there is nothing to compare with the input's, and it is
  // expected to pass without the replace flag.
  const FileStatus device{FileKind::Other, std::nullopt, true};
  struct Case {
    const char* name;
    FileStatus input, output;
    bool replace;
    PathProblem problem;
  };
  // Rows with two possible problems pin the order: a read-only output that may not be replaced is
  // reported as existing, not as unwritable.
  const Case cases[] = {
      {"new output", File(1), missing, false, PathProblem::None},
      {"missing input", missing, File(2), false, PathProblem::InputMissing},
      {"directory as input", directory, missing, false, PathProblem::InputMissing},
      {"the same file", File(1), File(1), true, PathProblem::SameFile},
      {"directory as output", File(1), directory, true, PathProblem::OutputIsDirectory},
      {"existing output", File(1), File(2), false, PathProblem::OutputExists},
      {"existing output, replaced", File(1), File(2), true, PathProblem::None},
      {"read-only output, replaced", File(1), File(2, false), true, PathProblem::OutputNotWritable},
      {"read-only output, not replaced", File(1), File(2, false), false, PathProblem::OutputExists},
      {"a device is written into", File(1), device, false, PathProblem::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckPaths(c.input, c.output, c.replace), c.problem);
  }
}

}  // namespace
