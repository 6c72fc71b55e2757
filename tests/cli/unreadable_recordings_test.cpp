// Files named as recordings that hold none get the same reason from msgwav
// on every system: the Windows build reads with FFmpeg libraries of its own.
#include <gtest/gtest.h>

#include <string>

#include "run_msgwav.h"
#include "scratch_dir.h"

namespace {

// A 1×1 grey PNG, as a phone's gallery might save one under a wrong name.
const char kPng[] =
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x00\x00\x00\x00\x3a\x7e\x9b\x55"
    "\x00\x00\x00\x0aIDAT\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x48\xaf\xa4\x71"
    "\x00\x00\x00\x00IEND\xae\x42\x60\x82";

TEST(UnreadableRecordings, GetTheSameReasonEverywhere) {
  ScratchDir dir;
  dir.Write("photo.m4a", std::string(kPng, sizeof kPng - 1));
  dir.Write("notes.m4a", "Call me back after nine.\n");
  dir.Write("empty.m4a", "");
  const struct {
    const char* input;
    const char* says;
  } cases[] = {
      {"photo.m4a", "msgwav: photo.m4a: holds no audio stream\n"},
      {"notes.m4a", "msgwav: notes.m4a: not an audio file FFmpeg can read\n"},
      {"empty.m4a", "msgwav: empty.m4a: the file is empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    RunResult run = RunMsgwav({"-q", "--to", "mb", c.input}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.says);
  }
  EXPECT_FALSE(dir.Exists("photo.mb"));
}

}  // namespace
