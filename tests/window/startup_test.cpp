// Start-up, the conversion modes and the convert button's enabling.
#include "media_client.h"
#include "window_fixture.h"

namespace {

// A filter is a row of description and pattern pairs split by "|": the WAV one holds a single
// pair, the device ones add a second for all files.
constexpr const char* kWavFilter = "Файлы WAV(*.wav)|*.WAV";
constexpr const char* kTrFilter = "Файлы сообщений TR62XX (*.tr)|*.TR|Все файлы (*.*)|*.*";
constexpr const char* kMbFilter = "Файлы сообщений MB17X (*.mb)|*.MB|Все файлы (*.*)|*.*";

// Towards a device, with the media module (as beside the Windows tests), a
// second choice lists the recordings it reads; without it (as beside the
// Linux tests) it offers WAV files alone.
std::string OpenFilter(const char* filter) {
  // This compares addresses, not text. It works because the rows pass kWavFilter itself; an equal
  // literal written in a row might not match.
  if (filter != kWavFilter || !MediaModuleLoads()) return filter;
  return std::string(filter) + "|Звуковые файлы (*.wav;*.mp3;*.m4a;…)|" +
         "*.wav;*.mp3;*.m4a;*.aac;*.flac;*.ogg;*.oga;*.opus;*.wma;*.amr;*.3gp;*.3ga;*.mp4;*.webm;*.mka;"
         "*.aif;*.aiff;*.aifc;*.caf;*.au;*.w64;*.ac3";
}

TEST_F(WindowTest, StartsInWavToTr62xxWithEmptyFieldsAndConvertDisabled) {
  EXPECT_EQ(form->Caption(), "Конвертор WAV - ORVIX TR62XX/MB17X");
  EXPECT_EQ(form->rg_Mode->ItemIndex(), 0);
  EXPECT_EQ(form->lbl_Infile->Caption(), "Исходный файл WAV:");
  EXPECT_EQ(form->lbl_Outfile->Caption(), "Конвертированный файл для TR62XX:");
  EXPECT_EQ(form->edt_Infile->Text(), "");
  EXPECT_EQ(form->edt_Outfile->Text(), "");
  EXPECT_FALSE(form->btn_Convert->Enabled());
  EXPECT_EQ(form->DefaultButton(), form->btn_Convert);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(WindowTest, DialogsKeepTheirDesignSettings) {
  // Two answers for the two buttons below. The records follow the order of the presses, so entry 0
  // is the open dialog and entry 1 the save dialog.
  ui.CancelFileDialog();
  ui.CancelFileDialog();
  Press(form->btn_Infile);
  Press(form->btn_Outfile);
  ASSERT_EQ(ui.FileDialogs().size(), 2u);
  const TShownFileDialog& open = ui.FileDialogs()[0];
  const TShownFileDialog& save = ui.FileDialogs()[1];
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.title, "Открыть конфигурацию");
  EXPECT_EQ(open.defaultExt, "");
  EXPECT_EQ(open.options, ofHideReadOnly | ofEnableSizing);
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.title, "Сохранить конфигурацию");
  EXPECT_EQ(save.defaultExt, "avc");
  EXPECT_EQ(save.options, ofOverwritePrompt | ofHideReadOnly | ofNoChangeDir | ofEnableSizing);
  EXPECT_EQ(open.filterIndex, 1);
}

// The labels and filters expected once the item is selected. The open filter is the one without
// the media module; OpenFilter adds to it where the module loads.
struct ModeRow {
  int item;
  const char* inputCaption;
  const char* outputCaption;
  const char* openFilter;
  const char* saveFilter;
};

void PrintTo(const ModeRow& row, std::ostream* os) { *os << "item " << row.item; }

class ModeTest : public WindowTest, public ::testing::WithParamInterface<ModeRow> {};

// Entering each mode from another one, even one reading the same kind of
// input (item 2 from item 0), relabels the fields and empties both.
TEST_P(ModeTest, SwitchingRelabelsEmptiesBothFieldsAndSetsTheFilters) {
  const ModeRow& row = GetParam();
  // SetItemIndex does nothing for the item already selected, and the window starts in item 0. Item
  // 0 is therefore entered from item 1, and the others from item 0.
  SelectMode(row.item == 0 ? 1 : 0);
  Type(form->edt_Infile, "in");
  Type(form->edt_Outfile, "out");
  // Makes sure the button was enabled, so that finding it disabled below is an effect of the
  // switch.
  ASSERT_TRUE(form->btn_Convert->Enabled());

  SelectMode(row.item);
  EXPECT_EQ(form->lbl_Infile->Caption(), row.inputCaption);
  EXPECT_EQ(form->lbl_Outfile->Caption(), row.outputCaption);
  EXPECT_EQ(form->edt_Infile->Text(), "");
  EXPECT_EQ(form->edt_Outfile->Text(), "");
  EXPECT_FALSE(form->btn_Convert->Enabled());

  // The filters are read from the records of the dialogs, so both dialogs have to open, and being
  // cancelled they leave the fields alone.
  ui.CancelFileDialog();
  ui.CancelFileDialog();
  Press(form->btn_Infile);
  Press(form->btn_Outfile);
  ASSERT_EQ(ui.FileDialogs().size(), 2u);
  EXPECT_EQ(ui.FileDialogs()[0].filter, OpenFilter(row.openFilter));
  EXPECT_EQ(ui.FileDialogs()[0].filterIndex, 1);
  EXPECT_EQ(ui.FileDialogs()[1].filter, row.saveFilter);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ModeTest,
    ::testing::Values(
        ModeRow{0, "Исходный файл WAV:", "Конвертированный файл для TR62XX:", kWavFilter, kTrFilter},
        ModeRow{1, "Файл для TR62XX:", "Конвертированный файл WAV:", kTrFilter, kWavFilter},
        ModeRow{2, "Исходный файл WAV:", "Конвертированный файл для MB17X:", kWavFilter, kMbFilter},
        ModeRow{3, "Файл для MB17X:", "Конвертированный файл WAV:", kMbFilter, kWavFilter}),
    [](const auto& info) { return "Item" + std::to_string(info.param.item); });

TEST_F(WindowTest, AClickThatKeepsTheModeKeepsFieldsAndLabels) {
  SelectMode(2);
  Type(form->edt_Infile, "a.wav");
  Type(form->edt_Outfile, "a.mb");
  // Click raises OnClick although the index is unchanged, which SetItemIndex(2) would not do here.
  // The window has to tell such a click from a change of mode, or it would empty both fields.
  form->rg_Mode->Click();
  EXPECT_EQ(form->edt_Infile->Text(), "a.wav");
  EXPECT_EQ(form->edt_Outfile->Text(), "a.mb");
  EXPECT_EQ(form->lbl_Outfile->Caption(), "Конвертированный файл для MB17X:");
}

// The fields carry over from one step to the next, and each step changes just one of them. Typing
// an equal text raises no OnChange, so the changed field alone must update the button: step 2
// enables it through the output, and step 3 disables it through the input.
TEST_F(WindowTest, ConvertIsEnabledExactlyWhileBothFieldsHoldACharacter) {
  struct Step {
    const char* input;
    const char* output;
    bool enabled;
  };
  const Step steps[] = {
      {"a", "", false}, {"a", "b", true}, {"", "b", false},
      {" ", "b", true},  // blanks count
      {" ", " ", true}, {" ", "", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("\"") + step.input + "\" / \"" + step.output + "\"");
    Type(form->edt_Infile, step.input);
    Type(form->edt_Outfile, step.output);
    EXPECT_EQ(form->btn_Convert->Enabled(), step.enabled);
  }
}

// The headless backend does nothing in CloseForm and Run, so both results come from the form and
// the application themselves.
TEST_F(WindowTest, ExitClosesTheWindowAndEndsTheApplication) {
  Press(form->btn_Exit);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(app.Terminated());
}

}  // namespace
