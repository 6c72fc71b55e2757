// What msgwav.exe does that only Windows asks of it, run as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "program_resources.h"
#include "run_msgwav.h"
#include "scratch_dir.h"
#include "temporary_output.h"
#include "wav_files.h"
#include "utf8_files.h"

namespace {

using testing::ElementsAre;

const std::string kWav1000 = WavFile(1, 8000, {1000, 0, 0});

// The file held open by this process, as another program would hold it.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD share)
      : file_(CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0,
                          nullptr)) {}
  ~HeldFile() { CloseHandle(file_); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool held() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE file_;
};

// cmd.exe and PowerShell hand wildcards over as they are.
TEST(MsgwavOnWindows, ExpandsWildcardsItselfInOrder) {
  ScratchDir dir;
  dir.MakeDirectory("sub");
  dir.MakeDirectory("folder.wav");
  for (std::string name : {"b.wav", "A.WAV", "Яблоко.wav", "c.tr", "sub/d.wav"}) dir.Write(name, kWav1000);
  RunResult run = RunMsgwav({"--to", "mb", "*.wav", "sub/?.wav", "none*.wav"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "A.WAV -> A.mb: ok\n"
            "b.wav -> b.mb: ok\n"
            "Яблоко.wav -> Яблоко.mb: ok\n"
            "sub/d.wav -> sub/d.mb: ok\n"
            "none*.wav -> none*.mb: failed\n");
  EXPECT_EQ(run.err, "msgwav: File none*.wav not found.\n");
  EXPECT_EQ(dir.Read("Яблоко.mb"), Text({0xFA, 0xD5}));
  EXPECT_THAT(dir.List("sub"), ElementsAre("d.mb", "d.wav"));
}

TEST(MsgwavOnWindows, NamesAFileThatAnotherProgramKeepsToItself) {
  struct {
    std::string held;
    DWORD share;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"a.wav",
       0,
       {"a.wav", "a.tr"},
       "msgwav: a.wav is in use by another program; close it there and try again\n"},
      {"old.tr",
       FILE_SHARE_READ,
       {"-f", "a.wav", "old.tr"},
       "msgwav: old.tr is in use by another program; close it there and try again\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    ScratchDir dir;
    dir.Write("a.wav", kWav1000);
    dir.Write("old.tr", "old");
    HeldFile held(dir / c.held, c.share);
    ASSERT_TRUE(held.held());
    RunResult run = RunMsgwav(c.args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(dir.Read("old.tr"), "old");
    EXPECT_THAT(dir.List(), ElementsAre("a.wav", "old.tr"));
  }
}

TEST(MsgwavOnWindows, ReadsAFileThatAnotherProgramLetsOthersRead) {
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  HeldFile held(dir / "a.wav", FILE_SHARE_READ);
  ASSERT_TRUE(held.held());
  RunResult run = RunMsgwav({"-q", "a.wav", "a.tr"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("a.tr"), Text({0x7A}));
}

TEST(MsgwavOnWindows, LeavesAReadOnlyFileAsItIs) {
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("a.tr", "old");
  ASSERT_TRUE(SetFileAttributesW(Widen(dir / "a.tr").c_str(), FILE_ATTRIBUTE_READONLY));
  RunResult run = RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "msgwav: Cannot open file a.tr.\n");
  EXPECT_EQ(dir.Read("a.tr"), "old");
  EXPECT_THAT(dir.List(), ElementsAre("a.tr", "a.wav"));
  SetFileAttributesW(Widen(dir / "a.tr").c_str(), FILE_ATTRIBUTE_NORMAL);  // so that it can be cleaned up
}

// Paths past MAX_PATH where Windows allows them, narrow text in UTF-8, and
// the version in the file's properties, as the window's file has them.
TEST(MsgwavOnWindows, CarriesItsManifestAndVersion) {
  std::wstring program = Widen(MSGWAV_EXE);
  // Under Wine the build's own file system is drive Z:.
  if (program.front() == L'/') program = L"Z:" + program;
  const std::string manifest = ProgramManifest(program);
  EXPECT_THAT(manifest, testing::HasSubstr(">true</longPathAware>"));
  EXPECT_THAT(manifest, testing::HasSubstr(">UTF-8</activeCodePage>"));
  EXPECT_EQ(ProgramVersionString(program, "ProductName"), "msgwav");
  EXPECT_EQ(ProgramVersionString(program, "FileVersion"), MSGWAV_VERSION);
  EXPECT_EQ(ProgramVersionString(program, "OriginalFilename"), "msgwav.exe");
  EXPECT_EQ(ProgramFixedVersion(program), MSGWAV_VERSION);
}

}  // namespace
