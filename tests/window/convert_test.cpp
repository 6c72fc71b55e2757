// The convert command: its checks, its question, its messages and the files
// it leaves.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include "sentences.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// chmod with the modes written as on POSIX; Windows keeps only whether the
// owner may write.
void SetMode(const std::string& path, unsigned mode) { fs::permissions(path, static_cast<fs::perms>(mode)); }

// Relative paths are typed against the working directory.
class InDirectory {
 public:
  // The old directory is saved in the initializer, before the body changes it.
  explicit InDirectory(const std::string& dir) : FOld(fs::current_path()) { fs::current_path(dir); }
  // Restored at the end of the scope even when an assertion returns early, so later tests do not
  // inherit a directory that is about to be removed.
  ~InDirectory() { fs::current_path(FOld); }

 private:
  fs::path FOld;
};

// Drives the window as a user would: types both names, presses the button, then compares the
// recorded message boxes and the files on disk.
class ConvertTest : public WindowTest {
 protected:
  void Convert(const std::string& input, const std::string& output) {
    Type(form->edt_Infile, input);
    Type(form->edt_Outfile, output);
    // A failed ASSERT leaves only this helper, so the button is not pressed, but the calling test
    // goes on to its own checks.
    ASSERT_TRUE(form->btn_Convert->Enabled());
    Press(form->btn_Convert);
  }
  // In the mode a new window starts in, these three samples convert to the single byte 7A that the
  // tests below expect.
  std::string Wav() const { return WavFile(1, 8000, {1000, 0, 0}); }
};

TEST_F(ConvertTest, AMissingInputIsReportedAsTypedAndNothingIsCreated) {
  fs::create_directory(Dir() + "folder");
  // Three ways to have no input file: a name that is not there, a directory in its place, and a
  // relative path through a folder that does not exist.
  const std::string missing[] = {Dir() + "none.wav", Dir() + "folder", "no/such.wav"};
  for (const std::string& input : missing) {
    SCOPED_TRACE(input);
    // Boxes add up over a test, so each round starts with an empty record.
    ui.ClearRecords();
    Convert(input, Dir() + "out.tr");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] Файл " + input + " не найден."});
    EXPECT_FALSE(fs::exists(Dir() + "out.tr"));
  }
}

TEST_F(ConvertTest, TheSameFileUnderAnotherNameIsRefusedBeforeAnythingIsTouched) {
  WriteFile(Dir() + "a.wav", Wav());
  // The first two outputs are relative and reach a.wav only from this directory.
  InDirectory here(Dir());
  // Dir() ends in a separator, so parent_path() strips that and filename() gives the directory's
  // own name: "/tmp/x/" leads to "../x/a.wav", which goes out of the directory and back in.
  std::vector<std::string> outputs = {"./a.wav",
                                      "../" + fs::path(Dir()).parent_path().filename().string() + "/a.wav"};
#ifndef _WIN32  // Windows lets only privileged users make symbolic links
  fs::create_symlink(Dir() + "a.wav", Dir() + "link.wav");
  outputs.push_back(Dir() + "link.wav");
#endif
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    ui.ClearRecords();
    Convert(Dir() + "a.wav", output);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] " + SameFileMessage(output).text});
    // An output opened for writing before the check would have emptied the input, since both are
    // one file.
    EXPECT_EQ(ReadFile(Dir() + "a.wav"), Wav());
  }
}

TEST_F(ConvertTest, AnsweringNoLeavesTheExistingOutputAndConvertsNothing) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  InDirectory here(Dir());
  // Queued before the press, because the question is asked while the button's handler runs.
  ui.Answer(mrNo);
  Convert("in.wav", "out.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Confirm [Yes No] Файл out.tr уже существует. Заменить?"});
  EXPECT_EQ(ReadFile("out.tr"), "old");
  // The busy cursor belongs to the conversion, so an empty record shows that it did not start.
  EXPECT_TRUE(ui.Cursors().empty());
}

TEST_F(ConvertTest, AnsweringYesReplacesTheOutput) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  ui.Answer(mrYes);
  Convert(Dir() + "in.wav", Dir() + "out.tr");
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                                      "Information [OK] Преобразование выполнено."}));
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "\x7A");
}

TEST_F(ConvertTest, AnOutputThatIsADirectoryRaisesNoQuestionAndCannotBeOpened) {
  WriteFile(Dir() + "in.wav", Wav());
  fs::create_directory(Dir() + "out.tr");
  Convert(Dir() + "in.wav", Dir() + "out.tr");
  // The single box also shows that no question came first, although something of that name exists.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] Не удается открыть файл " + Dir() + "out.tr."});
  EXPECT_EQ(ReadFile(Dir() + "in.wav"), Wav());
}

TEST_F(ConvertTest, AnOutputThatCannotBeMadeSaysWhy) {
  WriteFile(Dir() + "in.wav", Wav());
  Convert(Dir() + "in.wav", Dir() + "no such/out.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] Не удается открыть файл " + Dir() +
                                              "no such/out.tr. Папки " + Dir() + "no such/ нет."});
#ifndef _WIN32
  fs::create_directory(Dir() + "ro");
  // The folder can be listed and entered, but nothing can be created in it.
  SetMode(Dir() + "ro", 0555);
  {
    // Root may write whatever the mode says, so the conversion has to run as another user. The
    // inner scope gives the test its own rights back before the checks.
    Unprivileged user;
    Convert(Dir() + "in.wav", Dir() + "ro/out.tr");
  }
  // Only the last box counts: the one from the first conversion is still in the record.
  EXPECT_EQ(Boxes().back(), "Error [OK] Не удается открыть файл " + Dir() + "ro/out.tr. Запись в папку " +
                                Dir() + "ro/ запрещена.");
  // No partly written or temporary file stays behind either.
  EXPECT_TRUE(fs::is_empty(Dir() + "ro"));
#endif
}

TEST_F(ConvertTest, AReadOnlyOutputConfirmedWithYesSurvivesAndCannotBeOpened) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  SetMode(Dir(), 0777);  // deleting would be allowed; the read-only file still stays
  SetMode(Dir() + "out.tr", 0444);
  {
    Unprivileged user;
    // Asked inside the scope, because the answer depends on the user in effect there.
    if (!ReadOnlyFilesHold()) GTEST_SKIP() << "this user may replace read-only files (root under Wine)";
    ui.Answer(mrYes);
    Convert(Dir() + "in.wav", Dir() + "out.tr");
  }
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                                      "Error [OK] Не удается открыть файл " + Dir() + "out.tr."}));
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "old");
}

// A file's owner can always read it on Windows.
#ifndef _WIN32
TEST_F(ConvertTest, AnUnreadableInputIsReportedAndTheConfirmedOutputStays) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  // The other user may create and replace files here, and the output below is writable too, which
  // leaves the unreadable input as the one reason to fail.
  SetMode(Dir(), 0777);
  SetMode(Dir() + "in.wav", 0);
  SetMode(Dir() + "out.tr", 0666);
  ui.Answer(mrYes);
  {
    Unprivileged user;
    Convert(Dir() + "in.wav", Dir() + "out.tr");
  }
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                                      "Error [OK] Не удается открыть файл " + Dir() + "in.wav."}));
  // The user had agreed to the replacement, yet a conversion that cannot read its input must not
  // cost the old file.
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "old");
}
#endif

// A row for one way the engine fails. The input is a std::string because its bytes may include
// zeros; name becomes the test's suffix, so it must hold only letters, digits or underscores.
struct FailureRow {
  const char* name;
  std::string input;
  const char* message;
};

// GoogleTest finds this by argument lookup and prints the row's name; otherwise it would dump the
// struct's raw bytes.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

// WithParamInterface adds the parameter to a fixture that is already a Test; TestWithParam would
// bring in a second Test base.
class EngineFailureTest : public ConvertTest, public ::testing::WithParamInterface<FailureRow> {};

// After the conversion only the file name part is shown. No new file is left
// behind, and an existing output that the user agreed to replace keeps every
// byte: the conversion failed before anything took its place.
TEST_P(EngineFailureTest, IsReportedWithTheFileNameAndLosesNoFile) {
  const FailureRow& row = GetParam();
  fs::create_directory(Dir() + "my.dir");
  const std::string input = Dir() + NativePath("my.dir/in put.wav");
  WriteFile(input, row.input);
  // Taken after the input is written, so an equal listing later means that the failed run added
  // and removed nothing.
  const std::vector<std::string> before = Listing();

  Convert(input, Dir() + "out.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("Error [OK] ") + row.message});
  EXPECT_EQ(Listing(), before);

  const std::string greeting(12000, '\x5A');
  WriteFile(Dir() + "out.tr", greeting);
  ui.ClearRecords();
  ui.Answer(mrYes);
  // Both fields still hold the names typed in the first round, so pressing is enough.
  Press(form->btn_Convert);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                                      std::string("Error [OK] ") + row.message}));
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), greeting);
  // The one extra entry is out.tr, written by the test itself; a leftover temporary file would
  // make it two.
  EXPECT_EQ(Listing().size(), before.size() + 1);
}

std::string WithFormatTag(std::string wav, char tag) {
  // The low byte of the format tag: 12 bytes of RIFF header and 8 of the "fmt " chunk header come
  // before it. The high byte stays 0.
  wav[20] = tag;
  return wav;
}

// The Damaged row gives its length, 12, because a plain C string would end at the first zero byte,
// after 5. Its RIFF size of 4 covers just "WAVE", so it holds no chunks at all.
INSTANTIATE_TEST_SUITE_P(
    Results, EngineFailureTest,
    ::testing::Values(FailureRow{"NotWav", "plain text, no RIFF", "Файл in put.wav не является файлом WAV."},
                      FailureRow{"UnknownCodec", WithFormatTag(WavFile(1, 8000, {1, 2}), 3),
                                 "Файл in put.wav сжат неизвестным кодеком."},
                      FailureRow{"Damaged", std::string("RIFF\x04\0\0\0WAVE", 12),
                                 "Файл in put.wav поврежден."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertTest, ConvertsTowardsTheDeviceUnderABusyCursorAndSaysSo) {
  WriteFile(Dir() + "in.wav", Wav());
  Convert(Dir() + "in.wav", Dir() + "out.tr");
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "\x7A");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information [OK] Преобразование выполнено."});
  // Exactly two changes, in this order: busy for the conversion, then back to the default.
  EXPECT_EQ(ui.Cursors(), (std::vector<TCursor>{crHourGlass, crDefault}));
  EXPECT_EQ(form->edt_Infile->Text(), Dir() + "in.wav");
  EXPECT_TRUE(form->btn_Convert->Enabled());
}

TEST_F(ConvertTest, ConvertsFromTheDeviceToA16BitWav) {
  SelectMode(3);
  WriteFile(Dir() + "in.mb", "\xD5\xD5");
  Convert(Dir() + "in.mb", Dir() + "out.wav");
  std::string wav = ReadFile(Dir() + "out.wav");
  // A 44-byte header, then two samples of 2 bytes, one for each input byte.
  ASSERT_EQ(wav.size(), 44u + 4u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  // Each D5 becomes the sample 8, low byte first. The length is given because the text contains
  // zeros.
  EXPECT_EQ(wav.substr(44), std::string("\x08\x00\x08\x00", 4));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information [OK] Преобразование выполнено."});
}

#ifdef __linux__
// A small file system at `dir` that only this process sees: a mount namespace
// of its own, inside a user namespace of its own where it is not root.
class SmallDisk {
 public:
  SmallDisk(const std::string& dir, std::size_t bytes) : FDir(dir) {
    // Read before unshare: in a new user namespace without a map, these calls return the overflow
    // ids instead.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (uid != 0) {
      // A user who is not root gains the right to mount only inside a user namespace of their own.
      // The kernel refuses this to a process with several threads.
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        Fail("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        return;
      }
      // The kernel accepts an unprivileged gid_map only after setgroups is denied, so this write
      // comes first.
      std::ofstream("/proc/self/setgroups") << "deny";
      // One id is mapped: user 1000 writes "0 1000 1" and appears as root inside, while files are
      // still owned by 1000 outside.
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    } else if (unshare(CLONE_NEWNS) != 0) {
      Fail("unshare(CLONE_NEWNS)");
      return;
    }
    const std::string size = "size=" + std::to_string(bytes);
    // Mounts may be shared with the parent namespace; made private all the way down, the tmpfs
    // below does not show up outside.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      Fail("making / private");
    } else if (mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      Fail("mounting a tmpfs");
    } else {
      FMounted = true;
    }
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount away even while something still uses it. The process itself stays
    // in its new namespaces.
    if (FMounted) umount2(FDir.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return FMounted; }
  const std::string& Why() const { return FWhy; }

 private:
  // To be called right after the failed call, while errno is still its own.
  void Fail(const char* what) { FWhy = std::string(what) + " failed: " + std::strerror(errno); }

  std::string FDir;
  bool FMounted = false;
  std::string FWhy;
};

TEST_F(ConvertTest, AFullDiskIsAWriteErrorAndTheReplacedFileKeepsEveryByte) {
  const std::string disk = Dir() + "disk";
  fs::create_directory(disk);
  // Mounted before any file is written there, because a mount hides what the directory held. The
  // disk has 65536 bytes, of which keep.mb takes 12000, so 80000 more cannot fit.
  SmallDisk small(disk, 64 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs of this test's own: " << small.Why();
  const std::string keep = disk + "/keep.mb";
  const std::string greeting(12000, '\xD5');
  WriteFile(keep, greeting);
  // Ten seconds: 80000 bytes of A-law, more than is left on the disk.
  WriteFile(Dir() + "long.wav", WavFile(1, 8000, std::vector<std::int16_t>(80000, 1000)));

  SelectMode(2);
  ui.Answer(mrYes);
  Convert(Dir() + "long.wav", keep);
  // The question shows the path as typed, the error after the conversion just the file name.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Confirm [Yes No] Файл " + keep + " уже существует. Заменить?",
                                               "Error [OK] Ошибка записи в файл keep.mb."}));
  EXPECT_EQ(ReadFile(keep), greeting);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(disk)) left.push_back(entry.path().filename().string());
  // The unfinished output is gone as well, so a full disk does not stay full of it.
  EXPECT_EQ(left, std::vector<std::string>{"keep.mb"});
}
#endif

}  // namespace
