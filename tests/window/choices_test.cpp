// The two options towards a device, the choices kept between runs, and the
// success that says what clipped.
#include <filesystem>
#include <string>
#include <vector>

#include "media_client.h"
#include "sentences.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tests that make a second window from what the first one stored. Both come from the same app and
// share ui, so ui.stored carries the choices across.
class ChoicesTest : public WindowTest {
 protected:
  // The window as the program's next run makes it, from what this one kept.
  TForm1* NextRun() {
    // CreateForm fills this in. The first form stays alive beside the new one, so a test can
    // compare the two.
    TForm1* next = nullptr;
    app.CreateForm(next);
    return next;
  }
  void Convert(const std::string& input, const std::string& output) {
    Type(form->edt_Infile, input);
    Type(form->edt_Outfile, output);
    Press(form->btn_Convert);
  }
};

TEST_F(ChoicesTest, WithoutTheModuleTheWindowIsAsItWas) {
  // This test and the next are a pair: whether the module loads decides which of them runs and
  // which is skipped.
  if (MediaModuleLoads()) GTEST_SKIP() << "the media module loads here";
  EXPECT_FALSE(form->chk_Hq->Visible());
  EXPECT_FALSE(form->chk_Normalize->Visible());
  EXPECT_EQ(form->Height(), 316);
  EXPECT_EQ(form->GroupBox1->Top(), 96);
  EXPECT_EQ(form->btn_Convert->Top(), 240);
  EXPECT_EQ(form->btn_Exit->Top(), 240);
}

TEST_F(ChoicesTest, WithTheModuleTheOptionsStandBelowTheModesAndApplyTowardsADevice) {
  if (!MediaModuleLoads()) GTEST_SKIP() << "no media module here";
  EXPECT_EQ(form->chk_Hq->Caption(), "Высокое качество");
  EXPECT_EQ(form->chk_Normalize->Caption(), "Выровнять громкость");
  EXPECT_EQ(form->chk_Hq->Hint(), Say(Language::Russian, Sentence::PageHqHint));
  EXPECT_EQ(form->chk_Normalize->Hint(), Say(Language::Russian, Sentence::PageNormalizeHint));
  EXPECT_TRUE(form->chk_Hq->Visible());
  EXPECT_FALSE(form->chk_Hq->Checked());
  EXPECT_FALSE(form->chk_Normalize->Checked());
  EXPECT_EQ(form->chk_Hq->Top(), 94);
  // The option row takes 24 pixels, so what stands below it and the window's height grow by that
  // much over the layout without the module: the group moves from 96 to 120, the button from 240
  // to 264.
  EXPECT_EQ(form->GroupBox1->Top(), 96 + 24);
  EXPECT_EQ(form->btn_Convert->Top(), 240 + 24);
  EXPECT_EQ(form->Height(), 316 + 24);
  // Indexed by the mode's item: 0 and 2 go towards a device, 1 and 3 come from one.
  const bool towardsDevice[] = {true, false, true, false};
  // Item 0, where a new window starts, comes last, so each step is a real change of mode and flips
  // the expected state.
  for (int item : {1, 2, 3, 0}) {
    SCOPED_TRACE(item);
    SelectMode(item);
    EXPECT_EQ(form->chk_Hq->Enabled(), towardsDevice[item]);
    EXPECT_EQ(form->chk_Normalize->Enabled(), towardsDevice[item]);
  }
}

TEST_F(ChoicesTest, AFirstRunKeepsNothingUntilTheUserChooses) {
  // The window already exists here, so this also shows that making it stores nothing.
  EXPECT_TRUE(ui.stored.empty());
  SelectMode(2);
  EXPECT_EQ(std::get<int>(ui.stored.at("Mode")), 2);
}

TEST_F(ChoicesTest, TheNextRunStartsWithTheChoicesKept) {
  // The folders have to exist: a kept folder that is gone is dropped in the next run.
  fs::create_directory(Dir() + "in");
  fs::create_directory(Dir() + "out");
  SelectMode(3);
  // The answer is set before the press, because the dialog opens and closes within it.
  ui.ChooseFile(Dir() + "in" + NativePath("/memo.mb"));
  Press(form->btn_Infile);
  ui.ChooseFile(Dir() + "out" + NativePath("/memo.wav"));
  Press(form->btn_Outfile);
  if (MediaModuleLoads()) form->chk_Normalize->SetChecked(true);

  TForm1* next = NextRun();
  EXPECT_EQ(next->rg_Mode->ItemIndex(), 3);
  EXPECT_EQ(next->lbl_Infile->Caption(), "Файл для MB17X:");
  // Only the folder of the chosen file is kept; the file name is not, so the input field below
  // starts empty.
  EXPECT_EQ(next->OpenDialog->InitialDir(), Dir() + "in");
  EXPECT_EQ(next->SaveDialog->InitialDir(), Dir() + "out");
  EXPECT_EQ(next->edt_Infile->Text(), "");
  EXPECT_FALSE(next->chk_Hq->Checked());
  // Checked above only where the module loads, so the expected value is the same condition.
  EXPECT_EQ(next->chk_Normalize->Checked(), MediaModuleLoads());
}

// The next run applies the mode kept as a click on it would, whichever it
// is: item 1 too, whose pair a new window holds before it applies any.
TEST_F(ChoicesTest, EachModeKeptIsAppliedWholeInTheNextRun) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    SelectMode(mode);
    // The window the user clicked in is the reference for the new one, so captions and states are
    // compared rather than spelled out.
    TForm1* next = NextRun();
    EXPECT_EQ(next->rg_Mode->ItemIndex(), mode);
    EXPECT_EQ(next->lbl_Infile->Caption(), form->lbl_Infile->Caption());
    EXPECT_EQ(next->lbl_Outfile->Caption(), form->lbl_Outfile->Caption());
    EXPECT_EQ(next->chk_Hq->Enabled(), form->chk_Hq->Enabled());
    EXPECT_EQ(next->chk_Normalize->Enabled(), mode % 2 == 0);
  }
}

// One stored entry and whether the next run should take it. The value may be a number or a string,
// so a row can also hold the wrong type for its name.
struct StoredCase {
  const char* name;
  THeadlessServices::TStoredValue value;
  bool kept;  // false: the default stands
};

// What another program, an older version or a moved folder left is taken
// only where it still makes sense.
TEST_F(ChoicesTest, ABrokenOrForeignValueFallsBackQuietly) {
  const std::string gone = Dir() + "gone";
  // The rows sit at the edges of what is accepted: modes run from 0 to 3, so 4 and -1 are refused;
  // filter indexes start at 1, so 0 is; a flag of 2 is neither off nor on.
  const StoredCase cases[] = {
      {"Mode", 2, true},          {"Mode", 4, false},           {"Mode", -1, false},
      {"Mode", std::string("2"), false},
      {"OpenFilterIndex", 2, true}, {"OpenFilterIndex", 0, false}, {"SaveFilterIndex", -5, false},
      {"OpenFolder", Dir(), true},  {"OpenFolder", gone, false},   {"SaveFolder", 7, false},
      {"Normalize", 1, true},     {"Normalize", 2, false},      {"HighQuality", std::string("yes"), false},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row stands alone: an entry left from the row before could hide a default.
    ui.stored.clear();
    ui.stored[c.name] = c.value;
    TForm1* next = NextRun();
    EXPECT_TRUE(ui.Messages().empty());
    // Made a std::string so that the comparisons below look at the text and not at pointers.
    const std::string name = c.name;
    if (name == "Mode") {
      // The value is read as a number only when kept: std::get<int> would throw on the row that
      // stores "2" as text.
      EXPECT_EQ(next->rg_Mode->ItemIndex(), c.kept ? std::get<int>(c.value) : 0);
    }
    if (name == "OpenFilterIndex") {
      EXPECT_EQ(next->OpenDialog->FilterIndex(), c.kept ? 2 : 1);
    }
    if (name == "SaveFilterIndex") {
      EXPECT_EQ(next->SaveDialog->FilterIndex(), 1);
    }
    if (name == "OpenFolder") {
      EXPECT_EQ(next->OpenDialog->InitialDir(), c.kept ? Dir() : "");
    }
    if (name == "SaveFolder") {
      EXPECT_EQ(next->SaveDialog->InitialDir(), "");
    }
    if (name == "Normalize") {
      EXPECT_EQ(next->chk_Normalize->Checked(), c.kept && MediaModuleLoads());
    }
    if (name == "HighQuality") {
      EXPECT_FALSE(next->chk_Hq->Checked());
    }
  }
}

// Two channels near full scale, added, pass 16 bits in every frame but the
// quiet ones.
TEST_F(ChoicesTest, ASuccessThatClippedSaysHowMuchAndWhatAvoidsIt) {
  std::vector<std::int16_t> frames;
  for (int i = 0; i < 100; ++i) {
    // The channels are added: 30000 + 30000 = 60000 passes 32767 and clips, while 100 + 100 = 200
    // does not. That makes 75 loud frames, then 25 quiet ones.
    const std::int16_t v = i < 75 ? 30000 : 100;
    frames.insert(frames.end(), {v, v});
  }
  WriteFile(Dir() + "loud.wav", WavFile(2, 8000, frames));
  Convert(Dir() + "loud.wav", Dir() + "loud.tr");
  // 99 samples leave the 8000 Hz path: its last frame never does.
  const std::string added =
      MediaModuleLoads()
          ? "Запись местами слишком громкая, и 75.8 % звука (отсчетов: 75) искажено; отметьте «Выровнять громкость», "
            "и искажений не будет."
          : "Запись местами слишком громкая, и 75.8 % звука (отсчетов: 75) искажено; сделайте ее тише и "
            "преобразуйте снова.";
  // The share is of the samples produced, not of the frames read: 75 of 99 is 75.76 %, shown as
  // 75.8.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information [OK] Преобразование выполнено.\n" + added});

  // Quiet, it says what it always said.
  ui.ClearRecords();
  // The sums are 200 and 400, far from the limit.
  WriteFile(Dir() + "quiet.wav", WavFile(2, 8000, {100, 100, 200, 200}));
  Convert(Dir() + "quiet.wav", Dir() + "quiet.tr");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Information [OK] Преобразование выполнено."});
}

}  // namespace
