// The browse buttons and the output names they propose.
#include "window_fixture.h"

namespace {

struct ProposalRow {
  int item;
  const char* chosen;
  const char* proposed;
};

void PrintTo(const ProposalRow& row, std::ostream* os) { *os << "item " << row.item << ", " << row.chosen; }

class ProposalTest : public WindowTest, public ::testing::WithParamInterface<ProposalRow> {};

TEST_P(ProposalTest, ChoosingAnInputFillsAnEmptyOutputWithTheProposal) {
  const ProposalRow& row = GetParam();
  SelectMode(row.item);
  ui.ChooseFile(NativePath(row.chosen));
  Press(form->btn_Infile);
  EXPECT_EQ(form->edt_Infile->Text(), NativePath(row.chosen));
  EXPECT_EQ(form->edt_Outfile->Text(), NativePath(row.proposed));
  EXPECT_TRUE(form->btn_Convert->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProposalTest,
    ::testing::Values(
        ProposalRow{0, "/rec/Привет мир.wav", "/rec/Привет_мир.tr"},
        ProposalRow{0, "/rec/Поздравление с праздником.wav", "/rec/Поздравление.tr"},
        ProposalRow{1, "/rec/x.y.z.tr", "/rec/x.y.z.wav"},
        ProposalRow{2, "/old.rec/what?.wav", "/old.rec/what_.mb"},
        ProposalRow{3, "/rec/a very long message name.mb", "/rec/a very long .wav"}),
    [](const auto& info) {
      return "Item" + std::to_string(info.param.item) + "Case" + std::to_string(info.index);
    });

TEST_F(WindowTest, ChoosingAnInputNeverReplacesAnOutputAlreadyThere) {
  Type(form->edt_Outfile, "/keep/me.tr");
  ui.ChooseFile("/rec/memo.wav");
  Press(form->btn_Infile);
  EXPECT_EQ(form->edt_Infile->Text(), "/rec/memo.wav");
  EXPECT_EQ(form->edt_Outfile->Text(), "/keep/me.tr");
}

TEST_F(WindowTest, CancellingEitherDialogChangesNoField) {
  Type(form->edt_Infile, "/rec/memo.wav");
  Type(form->edt_Outfile, "/keep/me.tr");
  ui.CancelFileDialog();
  ui.CancelFileDialog();
  Press(form->btn_Infile);
  Press(form->btn_Outfile);
  EXPECT_EQ(form->edt_Infile->Text(), "/rec/memo.wav");
  EXPECT_EQ(form->edt_Outfile->Text(), "/keep/me.tr");
}

TEST_F(WindowTest, OpenDialogStartsEmptyThenWithTheLastConfirmedPath) {
  ui.ChooseFile("/rec/first.wav");
  ui.CancelFileDialog();
  Press(form->btn_Infile);
  Type(form->edt_Infile, "/typed/other.wav");
  Press(form->btn_Infile);
  ASSERT_EQ(ui.FileDialogs().size(), 2u);
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "");
  EXPECT_EQ(ui.FileDialogs()[1].fileName, "/rec/first.wav");
}

TEST_F(WindowTest, SaveDialogIsPresetWithTheProposalWhateverTheOutputHolds) {
  SelectMode(3);
  Type(form->edt_Infile, "/rec/memo.mb");
  Type(form->edt_Outfile, "/elsewhere/other.wav");
  ui.CancelFileDialog();
  ui.ChooseFile("/chosen/new.wav");
  Press(form->btn_Outfile);
  EXPECT_EQ(form->edt_Outfile->Text(), "/elsewhere/other.wav");
  Press(form->btn_Outfile);
  EXPECT_EQ(form->edt_Outfile->Text(), "/chosen/new.wav");
  ASSERT_EQ(ui.FileDialogs().size(), 2u);
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "/rec/memo.wav");
  EXPECT_EQ(ui.FileDialogs()[1].fileName, "/rec/memo.wav");
}

TEST_F(WindowTest, WithoutAnInputTheSaveDialogKeepsWhatItsLastUseLeft) {
  ui.ChooseFile("/chosen/first.tr");
  Press(form->btn_Outfile);  // nothing preset yet
  Type(form->edt_Infile, "/rec/memo.wav");
  ui.CancelFileDialog();
  Press(form->btn_Outfile);  // presets /rec/memo.tr, then cancelled
  Type(form->edt_Infile, "");
  ui.CancelFileDialog();
  Press(form->btn_Outfile);
  ASSERT_EQ(ui.FileDialogs().size(), 3u);
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "");
  EXPECT_EQ(ui.FileDialogs()[1].fileName, "/rec/memo.tr");
  EXPECT_EQ(ui.FileDialogs()[2].fileName, "/rec/memo.tr");
}

TEST_F(WindowTest, ANameTypedWithoutExtensionIntoTheSaveDialogGetsTheDefaultOne) {
  ui.ChooseFile("/chosen/greeting");
  Press(form->btn_Outfile);
  EXPECT_EQ(form->edt_Outfile->Text(), "/chosen/greeting.avc");
}

}  // namespace
