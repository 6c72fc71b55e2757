// A file dropped on the window or given on its command line: the mode that
// reads it, then the input as the input browse button sets it.
#include "media_client.h"
#include "window_fixture.h"

namespace {

struct DropRow {
  int item;  // selected before the drop
  const char* file;
  int selected;  // after it
  const char* proposed;
};

void PrintTo(const DropRow& row, std::ostream* os) { *os << "item " << row.item << ", " << row.file; }

class DroppedFileTest : public WindowTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DroppedFileTest, SelectsTheModeThatReadsItAndFillsTheInputAsBrowsingDoes) {
  const DropRow& row = GetParam();
  SelectMode(row.item);
  form->DropFiles({NativePath(row.file)});
  EXPECT_EQ(form->rg_Mode->ItemIndex(), row.selected);
  EXPECT_EQ(form->edt_Infile->Text(), NativePath(row.file));
  EXPECT_EQ(form->edt_Outfile->Text(), NativePath(row.proposed));
  EXPECT_TRUE(form->btn_Convert->Enabled());
  EXPECT_TRUE(ui.FileDialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, DroppedFileTest,
    ::testing::Values(
        // A WAV file keeps a mode that reads WAV, and turns one that reads a
        // device file into the mode of the same device that reads WAV.
        DropRow{0, "/rec/Привет мир.wav", 0, "/rec/Привет_мир.tr"},
        DropRow{2, "/rec/memo.WAV", 2, "/rec/memo.mb"}, DropRow{1, "/rec/memo.wav", 0, "/rec/memo.tr"},
        DropRow{3, "/rec/memo.Wav", 2, "/rec/memo.mb"}, DropRow{3, "/rec/x.tr.wav", 2, "/rec/x.tr.mb"},
        // A device file selects the mode that reads it, whatever the mode was.
        DropRow{0, "/rec/msg.TR", 1, "/rec/msg.wav"}, DropRow{2, "/rec/msg.tr", 1, "/rec/msg.wav"},
        DropRow{1, "/rec/msg.tr", 1, "/rec/msg.wav"}, DropRow{0, "/rec/msg.mb", 3, "/rec/msg.wav"},
        DropRow{1, "/rec/msg.Mb", 3, "/rec/msg.wav"},
        // Any other file leaves the mode; a dot in a folder's name says nothing.
        DropRow{1, "/rec/notes.txt", 1, "/rec/notes.wav"}, DropRow{2, "/rec/noext", 2, "/rec/noext.mb"},
        DropRow{0, "/old.tr/memo", 0, "/old.tr/memo.tr"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// With the media module a recording it reads is taken as a WAV file is;
// without it, as any other file.
TEST_F(WindowTest, ARecordingTheMediaModuleReadsSelectsTheModeThatReadsWav) {
  SelectMode(3);
  form->DropFiles({NativePath("/rec/memo.M4A")});
  const bool module = MediaModuleLoads();
  EXPECT_EQ(form->rg_Mode->ItemIndex(), module ? 2 : 3);
  EXPECT_EQ(form->edt_Outfile->Text(), NativePath(module ? "/rec/memo.mb" : "/rec/memo.wav"));
}

TEST_F(WindowTest, AChangedModeEmptiesTheOutputSoThatTheProposalTakesItsPlace) {
  Type(form->edt_Outfile, "/keep/me.tr");
  form->DropFiles({NativePath("/rec/msg.mb")});
  EXPECT_EQ(form->lbl_Infile->Caption(), "Файл для MB17X:");
  EXPECT_EQ(form->lbl_Outfile->Caption(), "Конвертированный файл WAV:");
  EXPECT_EQ(form->edt_Outfile->Text(), NativePath("/rec/msg.wav"));
}

TEST_F(WindowTest, AKeptModeKeepsAnOutputAlreadyThere) {
  Type(form->edt_Outfile, "/keep/me.tr");
  form->DropFiles({NativePath("/rec/memo.wav")});
  EXPECT_EQ(form->edt_Infile->Text(), NativePath("/rec/memo.wav"));
  EXPECT_EQ(form->edt_Outfile->Text(), "/keep/me.tr");
}

TEST_F(WindowTest, OnlyTheFirstOfSeveralFilesCounts) {
  form->DropFiles({NativePath("/rec/a.mb"), NativePath("/rec/b.tr"), NativePath("/rec/c.wav")});
  EXPECT_EQ(form->rg_Mode->ItemIndex(), 3);
  EXPECT_EQ(form->edt_Infile->Text(), NativePath("/rec/a.mb"));
}

TEST_F(WindowTest, NoFileChangesNothing) {
  SelectMode(1);
  Type(form->edt_Infile, "in.tr");
  form->DropFiles({});
  EXPECT_EQ(form->rg_Mode->ItemIndex(), 1);
  EXPECT_EQ(form->edt_Infile->Text(), "in.tr");
  EXPECT_EQ(form->edt_Outfile->Text(), "");
}

TEST_F(WindowTest, ADroppedFileIsNotWhereTheOpenDialogStarts) {
  form->DropFiles({NativePath("/rec/a.wav")});
  ui.CancelFileDialog();
  Press(form->btn_Infile);
  ASSERT_EQ(ui.FileDialogs().size(), 1u);
  EXPECT_EQ(ui.FileDialogs()[0].fileName, "");
}

}  // namespace
