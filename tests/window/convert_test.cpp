// The convert command: its checks, its question, its messages and the files
// it leaves.
#include <filesystem>

#include "messages.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// chmod with the modes written as on POSIX; Windows keeps only whether the
// owner may write.
void SetMode(const std::string& path, unsigned mode) {
  fs::permissions(path, static_cast<fs::perms>(mode));
}

// Relative paths are typed against the working directory.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : FOld(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(FOld); }

 private:
  fs::path FOld;
};

class ConvertTest : public WindowTest {
 protected:
  void Convert(const std::string& input, const std::string& output) {
    Type(form->edt_Infile, input);
    Type(form->edt_Outfile, output);
    ASSERT_TRUE(form->btn_Convert->Enabled());
    Press(form->btn_Convert);
  }
  std::string Wav() const { return WavFile(1, 8000, {1000, 0, 0}); }
};

TEST_F(ConvertTest, AMissingInputIsReportedAsTypedAndNothingIsCreated) {
  fs::create_directory(Dir() + "folder");
  const std::string missing[] = {Dir() + "none.wav", Dir() + "folder", "no/such.wav"};
  for (const std::string& input : missing) {
    SCOPED_TRACE(input);
    ui.ClearRecords();
    Convert(input, Dir() + "out.tr");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] Файл " + input + " не найден."});
    EXPECT_FALSE(fs::exists(Dir() + "out.tr"));
  }
}

TEST_F(ConvertTest, TheSameFileUnderAnotherNameIsRefusedBeforeAnythingIsTouched) {
  WriteFile(Dir() + "a.wav", Wav());
  InDirectory here(Dir());
  std::vector<std::string> outputs = {"./a.wav", "../" + fs::path(Dir()).parent_path().filename().string() + "/a.wav"};
#ifndef _WIN32  // Windows lets only privileged users make symbolic links
  fs::create_symlink(Dir() + "a.wav", Dir() + "link.wav");
  outputs.push_back(Dir() + "link.wav");
#endif
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    ui.ClearRecords();
    Convert(Dir() + "a.wav", output);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] " + SameFileMessage(output).text});
    EXPECT_EQ(ReadFile(Dir() + "a.wav"), Wav());
  }
}

TEST_F(ConvertTest, AnsweringNoLeavesTheExistingOutputAndConvertsNothing) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  InDirectory here(Dir());
  ui.Answer(mrNo);
  Convert("in.wav", "out.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Confirm [Yes No] Файл out.tr уже существует. Заменить?"});
  EXPECT_EQ(ReadFile("out.tr"), "old");
  EXPECT_TRUE(ui.Cursors().empty());
}

TEST_F(ConvertTest, AnsweringYesReplacesTheOutput) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  ui.Answer(mrYes);
  Convert(Dir() + "in.wav", Dir() + "out.tr");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                         "Information [OK] Преобразование выполнено."}));
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "\x7A");
}

TEST_F(ConvertTest, AnOutputThatIsADirectoryRaisesNoQuestionAndCannotBeOpened) {
  WriteFile(Dir() + "in.wav", Wav());
  fs::create_directory(Dir() + "out.tr");
  Convert(Dir() + "in.wav", Dir() + "out.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error [OK] Не удается открыть файл " + Dir() + "out.tr."});
  EXPECT_EQ(ReadFile(Dir() + "in.wav"), Wav());
}

TEST_F(ConvertTest, AReadOnlyOutputConfirmedWithYesSurvivesAndCannotBeOpened) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  SetMode(Dir(), 0777);  // deleting would be allowed; the read-only file still stays
  SetMode(Dir() + "out.tr", 0444);
  {
    Unprivileged user;
    if (!ReadOnlyFilesHold()) GTEST_SKIP() << "this user may replace read-only files (root under Wine)";
    ui.Answer(mrYes);
    Convert(Dir() + "in.wav", Dir() + "out.tr");
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                         "Error [OK] Не удается открыть файл " + Dir() + "out.tr."}));
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "old");
}

// A file's owner can always read it on Windows.
#ifndef _WIN32
TEST_F(ConvertTest, AnUnreadableInputIsReportedAfterTheConfirmedOutputWasDeleted) {
  WriteFile(Dir() + "in.wav", Wav());
  WriteFile(Dir() + "out.tr", "old");
  SetMode(Dir(), 0777);
  SetMode(Dir() + "in.wav", 0);
  SetMode(Dir() + "out.tr", 0666);
  ui.Answer(mrYes);
  {
    Unprivileged user;
    Convert(Dir() + "in.wav", Dir() + "out.tr");
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Confirm [Yes No] Файл " + Dir() + "out.tr уже существует. Заменить?",
                         "Error [OK] Не удается открыть файл " + Dir() + "in.wav."}));
  EXPECT_FALSE(fs::exists(Dir() + "out.tr"));
}
#endif

struct FailureRow {
  const char* name;
  std::string input;
  const char* message;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class EngineFailureTest : public ConvertTest, public ::testing::WithParamInterface<FailureRow> {};

// After the conversion only the file name part is shown, and the output
// stays behind, empty when the input's header failed.
TEST_P(EngineFailureTest, IsReportedWithTheFileNameAndLeavesAnEmptyOutput) {
  const FailureRow& row = GetParam();
  fs::create_directory(Dir() + "my.dir");
  WriteFile(Dir() + NativePath("my.dir/in put.wav"), row.input);
  Convert(Dir() + NativePath("my.dir/in put.wav"), Dir() + "out.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("Error [OK] ") + row.message});
  EXPECT_TRUE(fs::exists(Dir() + "out.tr"));
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "");
}

std::string WithFormatTag(std::string wav, char tag) {
  wav[20] = tag;
  return wav;
}

INSTANTIATE_TEST_SUITE_P(
    Results, EngineFailureTest,
    ::testing::Values(
        FailureRow{"NotWav", "plain text, no RIFF", "Файл in put.wav не является файлом WAV."},
        FailureRow{"UnknownCodec", WithFormatTag(WavFile(1, 8000, {1, 2}), 3),
                   "Файл in put.wav сжат неизвестным кодеком."},
        FailureRow{"Damaged", std::string("RIFF\x04\0\0\0WAVE", 12), "Файл in put.wav поврежден."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertTest, ConvertsTowardsTheDeviceUnderABusyCursorAndSaysSo) {
  WriteFile(Dir() + "in.wav", Wav());
  Convert(Dir() + "in.wav", Dir() + "out.tr");
  EXPECT_EQ(ReadFile(Dir() + "out.tr"), "\x7A");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information [OK] Преобразование выполнено."});
  EXPECT_EQ(ui.Cursors(), (std::vector<TCursor>{crHourGlass, crDefault}));
  EXPECT_EQ(form->edt_Infile->Text(), Dir() + "in.wav");
  EXPECT_TRUE(form->btn_Convert->Enabled());
}

TEST_F(ConvertTest, ConvertsFromTheDeviceToA16BitWav) {
  SelectMode(3);
  WriteFile(Dir() + "in.mb", "\xD5\xD5");
  Convert(Dir() + "in.mb", Dir() + "out.wav");
  std::string wav = ReadFile(Dir() + "out.wav");
  ASSERT_EQ(wav.size(), 44u + 4u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  EXPECT_EQ(wav.substr(44), std::string("\x08\x00\x08\x00", 4));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information [OK] Преобразование выполнено."});
}

}  // namespace
