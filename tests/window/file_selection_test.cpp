// The browse buttons and the output names they propose.
#include "window_fixture.h"

namespace {

// The mode item to select, the path the open dialog confirms and the output path expected after
// it. Both paths use "/" and go through NativePath before they are used or compared.
struct ProposalRow {
  int item;
  const char* chosen;
  const char* proposed;
};

void PrintTo(const ProposalRow& row, std::ostream* os) { *os << "item " << row.item << ", " << row.chosen; }

class ProposalTest : public WindowTest, public ::testing::WithParamInterface<ProposalRow> {};

TEST_P(ProposalTest, ChoosingAnInputFillsAnEmptyOutputWithTheProposal) {
  const ProposalRow& row = GetParam();
  // The mode comes first, because a change of mode empties both fields and would take the proposal
  // with it.
  SelectMode(row.item);
  ui.ChooseFile(NativePath(row.chosen));
  Press(form->btn_Infile);
  EXPECT_EQ(form->edt_Infile->Text(), NativePath(row.chosen));
  EXPECT_EQ(form->edt_Outfile->Text(), NativePath(row.proposed));
  EXPECT_TRUE(form->btn_Convert->Enabled());
}

// The folder stays and only the last extension is replaced, so x.y.z.tr gives x.y.z.wav. The name
// is cut to 12 characters, not bytes: "Поздравление" is 12 letters in 24 bytes of UTF-8, and "a
// very long " ends with its twelfth character, a blank. Towards a device a blank (item 0) or a "?"
// (item 2) turns into "_", while item 3, which writes WAV, keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    Modes, ProposalTest,
    ::testing::Values(
        ProposalRow{0, "/rec/Привет мир.wav", "/rec/Привет_мир.tr"},
        ProposalRow{0, "/rec/Поздравление с праздником.wav", "/rec/Поздравление.tr"},
        ProposalRow{1, "/rec/x.y.z.tr", "/rec/x.y.z.wav"},
        ProposalRow{2, "/old.rec/what?.wav", "/old.rec/what_.mb"},
        ProposalRow{3, "/rec/a very long message name.mb", "/rec/a very long .wav"}),
    [](const auto& info) {
      // Item 0 has two rows, so the item alone would give a duplicate test name; the index tells
      // Item0Case0 from Item0Case1.
      return "Item" + std::to_string(info.param.item) + "Case" + std::to_string(info.index);
    });

// What the user did to the output field after a first input was chosen.
enum class OutputBy { Proposal, Typing, SaveDialog, SaveDialogTakingTheProposal };

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct NextInputRow {
  const char* name;
  OutputBy by;
  const char* output;  // the field after the next input is chosen
};

class NextInputTest : public WindowTest, public ::testing::WithParamInterface<NextInputRow> {};

// Only the window's own proposal gives way to the next input's; a name the
// user typed or chose stays, also one typed before any input.
TEST_P(NextInputTest, ReplacesOnlyTheProposalOfThePreviousInput) {
  const NextInputRow& row = GetParam();
  ui.ChooseFile(NativePath("/rec/greeting.wav"));
  Press(form->btn_Infile);
  // Every row starts from a proposal in the output field; without it the steps below would prove
  // nothing.
  ASSERT_EQ(form->edt_Outfile->Text(), NativePath("/rec/greeting.tr"));
  switch (row.by) {
    case OutputBy::Proposal:
      break;
    case OutputBy::Typing:
      Type(form->edt_Outfile, NativePath("/keep/me.tr"));
      break;
    case OutputBy::SaveDialog:
      ui.ChooseFile(NativePath("/keep/me.tr"));
      Press(form->btn_Outfile);
      break;
    case OutputBy::SaveDialogTakingTheProposal:
      // The dialog confirms the text the field already holds. SetText raises no OnChange for an
      // equal text, so a change of the field cannot be what marks this name as the user's; the row
      // expects it to stay all the same.
      ui.ChooseFile(NativePath("/rec/greeting.tr"));
      Press(form->btn_Outfile);
      break;
  }
  ui.ChooseFile(NativePath("/rec/memo.wav"));
  Press(form->btn_Infile);
  EXPECT_EQ(form->edt_Infile->Text(), NativePath("/rec/memo.wav"));
  EXPECT_EQ(form->edt_Outfile->Text(), NativePath(row.output));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, NextInputTest,
    ::testing::Values(NextInputRow{"Proposed", OutputBy::Proposal, "/rec/memo.tr"},
                      NextInputRow{"Typed", OutputBy::Typing, "/keep/me.tr"},
                      NextInputRow{"Chosen", OutputBy::SaveDialog, "/keep/me.tr"},
                      NextInputRow{"ChosenAsProposed", OutputBy::SaveDialogTakingTheProposal, "/rec/greeting.tr"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ChoosingAnInputNeverReplacesAnOutputTypedBeforeIt) {
  Type(form->edt_Outfile, "/keep/me.tr");
  ui.ChooseFile("/rec/memo.wav");
  Press(form->btn_Infile);
  EXPECT_EQ(form->edt_Infile->Text(), "/rec/memo.wav");
  EXPECT_EQ(form->edt_Outfile->Text(), "/keep/me.tr");
}

TEST_F(WindowTest, CancellingEitherDialogChangesNoField) {
  Type(form->edt_Infile, "/rec/memo.wav");
  Type(form->edt_Outfile, "/keep/me.tr");
  // One answer for each button pressed below, since every file dialog takes a step of the script,
  // a cancelled one too.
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
  // This typed path must not show up in the second dialog, which opens with first.wav, the path
  // confirmed before.
  Type(form->edt_Infile, "/typed/other.wav");
  Press(form->btn_Infile);
  ASSERT_EQ(ui.FileDialogs().size(), 2u);
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "");
  EXPECT_EQ(ui.FileDialogs()[1].fileName, "/rec/first.wav");
}

TEST_F(WindowTest, SaveDialogIsPresetWithTheProposalWhateverTheOutputHolds) {
  // Selected before the fields are typed, as the change of mode empties them.
  SelectMode(3);
  Type(form->edt_Infile, "/rec/memo.mb");
  Type(form->edt_Outfile, "/elsewhere/other.wav");
  // The cancelled dialog comes first, to show that the field keeps its text until a dialog is
  // confirmed. Both open with memo.wav, made from the input memo.mb, and not with other.wav from
  // the output field.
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
  // With no input there is nothing to propose, so the third dialog still holds the memo.tr that
  // was preset for the cancelled one.
  Type(form->edt_Infile, "");
  ui.CancelFileDialog();
  Press(form->btn_Outfile);
  ASSERT_EQ(ui.FileDialogs().size(), 3u);
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "");
  EXPECT_EQ(ui.FileDialogs()[1].fileName, "/rec/memo.tr");
  EXPECT_EQ(ui.FileDialogs()[2].fileName, "/rec/memo.tr");
}

// The backend passes on the bare name, so the extension is added outside it. It is "avc", the save
// dialog's default, and not the ".tr" that a proposal in item 0 would end with.
TEST_F(WindowTest, ANameTypedWithoutExtensionIntoTheSaveDialogGetsTheDefaultOne) {
  ui.ChooseFile("/chosen/greeting");
  Press(form->btn_Outfile);
  EXPECT_EQ(form->edt_Outfile->Text(), "/chosen/greeting.avc");
}

}  // namespace
