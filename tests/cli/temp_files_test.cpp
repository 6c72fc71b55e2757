/*
 * Raises a signal in a child process that holds temporary files, then checks from the parent that
 * the tracked ones are gone and that the process died by that signal.
 */
#include "temp_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "temporary_output.h"
#include "wav_files.h"

namespace {

// Runs in the death test's child process.
[[noreturn]] void MakeTempFilesAndRaise(const ScratchDir& dir, int signal) {
  InstallTempFileCleanup();
  TempFile first;
  TempFile second;
  TempFile kept;
  first.Create(dir / ".a.tr.XXXXXX");
  second.Create(dir / ".b.wav.XXXXXX");
  kept.Create(dir / ".c.mb.XXXXXX");
  // Forget takes this file out of the cleanup, so it must outlive the child.
  kept.Forget();
  std::raise(signal);
  // Reached only if raise returns; the child then dies by SIGABRT and the exit check fails.
  std::abort();
}

class TempFileCleanupDeathTest : public testing::TestWithParam<int> {};

TEST_P(TempFileCleanupDeathTest, SignalRemovesTrackedFilesOnlyAndEndsTheProcess) {
  const int signal = GetParam();
  ScratchDir dir;
  EXPECT_EXIT(MakeTempFilesAndRaise(dir, signal), testing::KilledBySignal(signal), "");
  std::vector<std::string> left = dir.List();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].substr(0, 6), ".c.mb.");
}

INSTANTIATE_TEST_SUITE_P(Signals, TempFileCleanupDeathTest, testing::Values(SIGINT, SIGTERM));

}  // namespace
