// The main window as native widgets, under a real (virtual) display.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

// This must stand before wx/testing.h, which otherwise picks its own hook class for wxTEST_DIALOG.
// The class can be defined after the header, which it needs for its base, because the name is
// looked up where the macro is used.
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

// Unmet or unexpected dialogs fail the test instead of asserting.
class GTestModalHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;

 protected:
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_str(); }
};

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms.h"
#include "mainfrm.h"
#include "scratch_dir.h"
#include "wav_files.h"
#include "wx_backend.h"

namespace {

namespace fs = std::filesystem;

// Both helpers name UTF-8 explicitly. The expected texts are Cyrillic literals, and wxString's
// implicit conversions from and to narrow strings depend on the locale.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }
wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// Lets the toolkit lay out and paint what is pending.
void Settle() {
  // Handling one event may queue others, such as a paint after a layout, so a single pass is not
  // enough.
  for (int i = 0; i < 5; ++i) wxYield();
}

// The file chooser loads its folder in the background before it reports a
// path: wait for it, within a bound.
template <class Done>
bool SettleUntil(Done done) {
  // The bound is 500 pauses of 10 ms, about five seconds plus the time spent on events.
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    wxYield();
    wxMilliSleep(10);
  }
  // One more look, since the last wxYield may have made the condition true.
  return done();
}

// Answers a message box after checking what it shows.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
 public:
  // Pass `shown` when the test has to know that the box has come up. The flag is written through
  // the pointer, so it must outlive the dialog.
  ExpectBox(std::string caption, std::string text, long style, int answer, bool* shown = nullptr)
      : FCaption(std::move(caption)), FText(std::move(text)), FStyle(style), FAnswer(answer),
        FShown(shown) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    // The comparison covers just the buttons, the default button and the icon; other style bits,
    // such as centring, are dropped. wxYES_DEFAULT is zero, so an expected "yes" default is really
    // checked by wxNO_DEFAULT being absent.
    constexpr long kShown = wxOK | wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxYES_DEFAULT | wxICON_MASK;
    EXPECT_EQ(Utf8(dialog->GetCaption()), FCaption);
    EXPECT_EQ(Utf8(dialog->GetMessage()), FText);
    EXPECT_EQ(dialog->GetMessageDialogStyle() & kShown, FStyle);
    if (FShown) *FShown = true;
    // The value stands in for the user's answer: the hook hands it to the caller as the result of
    // ShowModal.
    return FAnswer;
  }

 private:
  std::string FCaption, FText;
  long FStyle;
  int FAnswer;
  bool* FShown;
};

// Confirms a file dialog after checking how it was set up.
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
 public:
  ExpectFile(bool save, std::string filter, std::string preset, std::string answer)
      : FSave(save), FFilter(std::move(filter)), FPreset(std::move(preset)), FAnswer(std::move(answer)) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    // Both flags have to match the direction: a save dialog asks before overwriting, an open
    // dialog carries neither flag.
    EXPECT_EQ(dialog->HasFlag(wxFD_SAVE), FSave);
    EXPECT_EQ(dialog->HasFlag(wxFD_OVERWRITE_PROMPT), FSave);
    EXPECT_EQ(Utf8(dialog->GetMessage()), FSave ? "Сохранить конфигурацию" : "Открыть конфигурацию");
    EXPECT_EQ(Utf8(dialog->GetWildcard()), FFilter);
    EXPECT_EQ(dialog->GetFilterIndex(), 0);
    // An empty preset means that the test makes no claim about the starting path. Otherwise the
    // path may appear late, so it is waited for before it is compared.
    if (!FPreset.empty()) {
      EXPECT_TRUE(SettleUntil([&] { return Utf8(dialog->GetPath()) == FPreset; }))
          << Utf8(dialog->GetPath());
    }
    // The caller reads the path after wxID_OK, so the chooser is given time to report the new one
    // before this returns.
    dialog->SetPath(Wx(FAnswer));
    SettleUntil([&] { return Utf8(dialog->GetPath()) == FAnswer; });
    return wxID_OK;
  }

 private:
  bool FSave;
  std::string FFilter, FPreset, FAnswer;
};

// Opens a file dialog and cancels it once its folder has loaded, checking the
// filter shown the whole time: GTK loads the folder in the background and
// may then take the filter away.
class ExpectFilterKept : public wxExpectModalBase<wxFileDialog, ExpectFilterKept> {
 public:
  explicit ExpectFilterKept(std::string name) : FName(std::move(name)) {}

 protected:
  // The loop ends early if the filter disappears, otherwise after 50 pauses of 10 ms, about half a
  // second. A filter that is taken away while the folder loads is therefore seen as null below,
  // and one that is still there has its name compared.
  int OnInvoked(wxFileDialog* dialog) const override {
    auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
    for (int i = 0; i < 50 && gtk_file_chooser_get_filter(chooser); ++i) {
      wxYield();
      wxMilliSleep(10);
    }
    GtkFileFilter* shown = gtk_file_chooser_get_filter(chooser);
    EXPECT_NE(shown, nullptr) << "the dialog shows no filter";
    if (shown) {
      EXPECT_STREQ(gtk_file_filter_get_name(shown), FName.c_str());
    }
    // Cancelling keeps the form from taking a path out of this dialog.
    return wxID_CANCEL;
  }

 private:
  std::string FName;
};

// The filters of each mode as given to GTK, whose patterns, unlike the
// platform's, heed case and take "*.*" to need a dot.
struct ModeFilters {
  const char* open;
  const char* save;
};

const char* const kWavGtk = "Файлы WAV(*.wav)|*.[Ww][Aa][Vv]";
const char* const kTrGtk = "Файлы сообщений TR62XX (*.tr)|*.[Tt][Rr]|Все файлы (*.*)|*";
const char* const kMbGtk = "Файлы сообщений MB17X (*.mb)|*.[Mm][Bb]|Все файлы (*.*)|*";

// Indexed by the mode's item number, in the order of rg_Mode: modes 0 and 2 read WAV, modes 1 and
// 3 write it. A change in the order of the modes has to be made here too.
const ModeFilters kModeFilters[] = {
    {kWavGtk, kTrGtk},
    {kTrGtk, kWavGtk},
    {kWavGtk, kMbGtk},
    {kMbGtk, kWavGtk},
};

// The name of a filter's first entry, which the dialog opens on.
std::string FirstEntryName(const std::string& filter) { return filter.substr(0, filter.find('|')); }

// Each test gets a fresh application and form. Members are destroyed in reverse order, so the
// application goes before the settings folder it was pointed at.
class GuiTest : public ::testing::Test {
 protected:
  // The choices a test makes are kept in a folder of its own, never the user's.
  GuiTest() {
    // Set before the form is created, so that choices looked up at creation already come from the
    // empty folder. The variable outlives the test, and the next fixture points it at its own
    // folder.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    app.CreateForm(form);
    form->Show();
    Settle();
  }
  // Pending events are handled here, while the application and the form still exist; the members
  // are destroyed after this body.
  ~GuiTest() override { Settle(); }

  template <class W>
  W* Widget(const TControl* control) {
    // The result is null when the control has no widget or one of another class. Most callers use
    // it unchecked, so W must be the class the control is really built with.
    return dynamic_cast<W*>(WxWidgetOf(*control));
  }
  // What the user's click sends.
  void Click(const TButton* button) {
    // The handler runs inside HandleWindowEvent, so a dialog it opens is opened and answered
    // before Click returns. That is what lets a plain Click stand as the action of wxTEST_DIALOG.
    wxButton* widget = Widget<wxButton>(button);
    wxCommandEvent event(wxEVT_BUTTON, widget->GetId());
    event.SetEventObject(widget);
    widget->HandleWindowEvent(event);
  }

  ScratchDir config;
  TApplication app;
  TForm1* form = nullptr;
};

// One control's expected place, measured from its parent's corner, with its text and state when
// the window first opens.
struct LayoutRow {
  const char* name;
  wxClassInfo* widgetClass;
  const char* parent;  // "" for the window
  int left, top, width, height;  // width -1: sized to the text
  const char* text;
  bool enabled;
};

TEST_F(GuiTest, EachControlStandsAsTheLayoutSays) {
  wxFrame* frame = Widget<wxFrame>(form);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Utf8(frame->GetTitle()), "Конвертор WAV - ORVIX TR62XX/MB17X");
  EXPECT_EQ(frame->GetPosition(), wxPoint(246, 168));
  EXPECT_EQ(frame->GetSize(), wxSize(378, 316));

  const LayoutRow rows[] = {
      {"rg_Mode", wxCLASSINFO(wxRadioBox), "", 8, 8, 353, 81, "Конверсия", true},
      {"GroupBox1", wxCLASSINFO(wxStaticBox), "", 8, 96, 353, 137, "Файлы", true},
      {"lbl_Infile", wxCLASSINFO(wxStaticText), "GroupBox1", 16, 16, -1, 13, "Исходный файл WAV:", true},
      {"lbl_Outfile", wxCLASSINFO(wxStaticText), "GroupBox1", 16, 72, -1, 13,
       "Конвертированный файл для TR62XX:", true},
      {"btn_Infile", wxCLASSINFO(wxButton), "GroupBox1", 248, 38, 89, 25, "Обзор...", true},
      {"btn_Outfile", wxCLASSINFO(wxButton), "GroupBox1", 248, 94, 89, 25, "Обзор...", true},
      {"edt_Infile", wxCLASSINFO(wxTextCtrl), "GroupBox1", 16, 40, 217, 21, "", true},
      {"edt_Outfile", wxCLASSINFO(wxTextCtrl), "GroupBox1", 16, 96, 217, 21, "", true},
      {"btn_Convert", wxCLASSINFO(wxButton), "", 8, 240, 169, 33, "Преобразовать", false},
      {"btn_Exit", wxCLASSINFO(wxButton), "", 192, 240, 169, 33, "Выход", true},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* control = dynamic_cast<TControl*>(form->FindComponent(row.name));
    ASSERT_NE(control, nullptr);
    wxWindow* widget = WxWidgetOf(*control);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsKindOf(row.widgetClass)) << Utf8(widget->GetClassInfo()->GetClassName());
    wxPoint origin(0, 0);
    // The controls of the group are siblings of its box, not children, so their positions count
    // from the client area. Taking off the box's position gives the table's numbers: edt_Infile,
    // expected at 16, 40 in a box at 8, 96, has to stand at 24, 136.
    if (*row.parent) origin = WxWidgetOf(*dynamic_cast<TControl*>(form->FindComponent(row.parent)))->GetPosition();
    EXPECT_EQ(widget->GetPosition() - origin, wxPoint(row.left, row.top));
    if (row.width >= 0) {
      EXPECT_EQ(widget->GetSize(), wxSize(row.width, row.height));
    } else {  // to fit its caption, and at least as tall as the table says
      EXPECT_GE(widget->GetSize().x, widget->GetTextExtent(widget->GetLabel()).x);
      EXPECT_GE(widget->GetSize().y, row.height);
    }
    // A text field keeps its content as a value, while the other widgets show a label.
    auto* edit = dynamic_cast<wxTextCtrl*>(widget);
    EXPECT_EQ(Utf8(edit ? edit->GetValue() : widget->GetLabel()), row.text);
    EXPECT_EQ(widget->IsEnabled(), row.enabled);
    EXPECT_EQ(widget->GetFont().GetPointSize(), 8);
  }

  auto* modes = Widget<wxRadioBox>(form->rg_Mode);
  ASSERT_EQ(modes->GetCount(), 4u);
  const char* items[] = {"WAV > TR62XX", "TR62XX > WAV", "WAV > MB17X", "MB17X > WAV"};
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(Utf8(modes->GetString(i)), items[i]);
  EXPECT_EQ(modes->GetSelection(), 0);
  // Two rows of two columns, filled column by column: items 0 and 1 on the left.
  EXPECT_TRUE(modes->HasFlag(wxRA_SPECIFY_ROWS));
  EXPECT_EQ(modes->GetRowCount(), 2u);

  // The default item is what Enter presses from a field, and it is set even though the button
  // starts disabled.
  EXPECT_EQ(frame->GetDefaultItem(), Widget<wxButton>(form->btn_Convert));
}

TEST_F(GuiTest, TabVisitsTheControlsInTheLayoutsOrder) {
  std::vector<wxWindow*> focusable;
  // wx moves the focus through a parent's children in the order of this list, so comparing it
  // checks the Tab order without pressing a key. The browse buttons come before the fields they
  // fill.
  wxWindow* client = Widget<wxRadioBox>(form->rg_Mode)->GetParent();
  // Hidden ones (the options, without the media module) take no focus.
  for (wxWindow* child : client->GetChildren())
    if (child->IsShown() && child->AcceptsFocus()) focusable.push_back(child);
  const std::vector<wxWindow*> expected = {
      WxWidgetOf(*form->rg_Mode),     WxWidgetOf(*form->btn_Infile), WxWidgetOf(*form->btn_Outfile),
      WxWidgetOf(*form->edt_Infile),  WxWidgetOf(*form->edt_Outfile), WxWidgetOf(*form->btn_Convert),
      WxWidgetOf(*form->btn_Exit)};
  EXPECT_EQ(focusable, expected);
}

TEST_F(GuiTest, WidgetsAndControlsFollowEachOther) {
  auto* input = Widget<wxTextCtrl>(form->edt_Infile);
  auto* output = Widget<wxTextCtrl>(form->edt_Outfile);
  auto* convert = Widget<wxButton>(form->btn_Convert);
  // SetValue sends a text event, as typing does, and so reaches the form's control; ChangeValue
  // would not.
  input->SetValue("a");  // as typed
  output->SetValue("b");
  EXPECT_EQ(form->edt_Infile->Text(), "a");
  EXPECT_TRUE(form->btn_Convert->Enabled());
  EXPECT_TRUE(convert->IsEnabled());

  auto* modes = Widget<wxRadioBox>(form->rg_Mode);
  // SetSelection moves the mark without sending an event, so the user's choice has to be sent by
  // hand, with the item number in the event. The form reacts to that event: new caption, emptied
  // fields, disabled button.
  modes->SetSelection(3);
  wxCommandEvent choose(wxEVT_RADIOBOX, modes->GetId());
  choose.SetInt(3);
  choose.SetEventObject(modes);
  modes->HandleWindowEvent(choose);
  EXPECT_EQ(form->rg_Mode->ItemIndex(), 3);
  EXPECT_EQ(Utf8(Widget<wxStaticText>(form->lbl_Infile)->GetLabel()), "Файл для MB17X:");
  EXPECT_EQ(input->GetValue(), "");
  EXPECT_EQ(output->GetValue(), "");
  EXPECT_FALSE(convert->IsEnabled());
}

TEST_F(GuiTest, ConvertsAFileThroughTheRealWidgets) {
  ScratchDir dir;
  const std::string input = dir / "Привет мир.wav";
  dir.Write("Привет мир.wav", WavFile(1, 8000, {1000, 0, 0}));
  // The form proposes the input's own folder and name, with the space turned into an underscore
  // and the extension of the mode's output.
  const std::string proposed = dir / "Привет_мир.tr";
  const std::string chosen = dir / "выбранный.tr";

  wxTEST_DIALOG(Click(form->btn_Infile),
                ExpectFile(false, kWavGtk, "", input));
  Settle();
  EXPECT_EQ(Utf8(Widget<wxTextCtrl>(form->edt_Infile)->GetValue()), input);
  EXPECT_EQ(Utf8(Widget<wxTextCtrl>(form->edt_Outfile)->GetValue()), proposed);

  // The save dialog has to open on the proposed path. Confirming another one shows that the user's
  // choice replaces the proposal.
  wxTEST_DIALOG(Click(form->btn_Outfile), ExpectFile(true, kTrGtk, proposed, chosen));
  Settle();
  EXPECT_EQ(Utf8(Widget<wxTextCtrl>(form->edt_Outfile)->GetValue()), chosen);
  ASSERT_TRUE(Widget<wxButton>(form->btn_Convert)->IsEnabled());

  wxTEST_DIALOG(Click(form->btn_Convert),
                ExpectBox("Information", "Преобразование выполнено.", wxOK | wxICON_INFORMATION, wxID_OK));
  EXPECT_EQ(dir.Read("выбранный.tr"), "\x7A");
  EXPECT_FALSE(wxIsBusy());

  // The output now exists from the conversion above, so the form asks first. Answering No ends the
  // attempt without a further box, which the hook would report as unexpected.
  wxTEST_DIALOG(Click(form->btn_Convert),
                ExpectBox("Confirm", "Файл " + chosen + " уже существует. Заменить?",
                          wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, wxID_NO));
  EXPECT_EQ(dir.Read("выбранный.tr"), "\x7A");

  // With the input gone and the output still there, the error about the input has to come instead
  // of the question about replacing.
  fs::remove(input);
  wxTEST_DIALOG(Click(form->btn_Convert),
                ExpectBox("Error", "Файл " + input + " не найден.", wxOK | wxICON_ERROR, wxID_OK));
}

// Beside these tests the media module does not load: the sentence that
// follows a clipping success names no box.
TEST_F(GuiTest, ASuccessThatClippedSaysSoInItsBox) {
  ScratchDir dir;
  // Each of the 8001 frames holds 20000 in both channels, and the sum of 40000 is above the 16-bit
  // limit of 32767, so the whole recording clips. The box is expected to count 8000 samples, one
  // fewer than the frames written.
  std::vector<std::int16_t> frames(2 * 8001, 20000);  // two channels added: 40000
  dir.Write("loud.wav", WavFile(2, 8000, frames));
  Widget<wxTextCtrl>(form->edt_Infile)->SetValue(Wx(dir / "loud.wav"));
  Widget<wxTextCtrl>(form->edt_Outfile)->SetValue(Wx(dir / "loud.tr"));
  EXPECT_FALSE(Widget<wxCheckBox>(form->chk_Normalize)->IsShown());
  wxTEST_DIALOG(Click(form->btn_Convert),
                ExpectBox("Information",
                          "Преобразование выполнено.\nЗапись местами слишком громкая, и 100.0 % звука (отсчетов: "
                          "8000) искажено; сделайте ее тише и преобразуйте снова.",
                          wxOK | wxICON_INFORMATION, wxID_OK));
}

// A change from one mode's item number to another's, and which of the two dialogs is opened before
// and after it.
struct ModeSwitch {
  int from, to;
  bool save;
};

class DialogFilterTest : public GuiTest, public ::testing::WithParamInterface<ModeSwitch> {};

// A dialog starts from the file last confirmed in it, which the filter of the
// new mode may hide.
TEST_P(DialogFilterTest, ADialogShowsItsModesFirstFilterAfterAFileOfAnotherMode) {
  const auto [from, to, save] = GetParam();
  ScratchDir dir;
  const char* extensions[] = {".wav", ".tr", ".mb"};
  for (const char* extension : extensions) dir.Write(std::string("a") + extension, "x");
  const bool toWav = from == 1 || from == 3;
  // The side of the conversion that this dialog handles is WAV when `toWav` equals `save`. From
  // mode 1, saving gives .wav and opening gives .tr; from mode 2, opening gives .wav and saving
  // gives .mb.
  const char* kind = toWav == save ? ".wav" : from < 2 ? ".tr" : ".mb";
  TButton* browse = save ? form->btn_Outfile : form->btn_Infile;

  form->rg_Mode->SetItemIndex(from);
  const ModeFilters& first = kModeFilters[from];
  wxTEST_DIALOG(Click(browse),
                ExpectFile(save, save ? first.save : first.open, "", dir / (std::string("a") + kind)));
  // The dialog last confirmed a file of the old mode's kind, so from here its remembered file may
  // not match the new filter. Going from 0 to 1 with the open dialog, it holds a.wav while the
  // filter shows .tr files.
  form->rg_Mode->SetItemIndex(to);
  const ModeFilters& second = kModeFilters[to];
  wxTEST_DIALOG(Click(browse), ExpectFilterKept(FirstEntryName(save ? second.save : second.open)));
}

std::vector<ModeSwitch> AllModeSwitches() {
  // Two dialogs times the twelve ordered pairs of different modes make 24 cases.
  std::vector<ModeSwitch> switches;
  for (bool save : {false, true})
    for (int from = 0; from < 4; ++from)
      for (int to = 0; to < 4; ++to)
        if (from != to) switches.push_back({from, to, save});
  return switches;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, DialogFilterTest, ::testing::ValuesIn(AllModeSwitches()),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores here and needs
                           // each name to be unique, as in SaveFrom0To1.
                           return std::string(info.param.save ? "Save" : "Open") + "From" +
                                  std::to_string(info.param.from) + "To" +
                                  std::to_string(info.param.to);
                         });

TEST_F(GuiTest, ArrowKeysSelectTheNextModeAndApplyIt) {
  auto* modes = Widget<wxRadioBox>(form->rg_Mode);
  // Some text has to be in the field for the last check to show that a mode chosen by key empties
  // it.
  Widget<wxTextCtrl>(form->edt_Infile)->SetValue("a.wav");
  Widget<wxFrame>(form)->Raise();
  modes->SetFocus();
  // Simulated keys go to whatever has the focus, and the focus arrives through the event loop, so
  // the first press must wait for it.
  SettleUntil([&] { return modes->HasFocus(); });
  wxUIActionSimulator keyboard;
  // Down and Right go to the next item, Up and Left to the one before, round the ends.
  const std::pair<int, int> presses[] = {
      {WXK_DOWN, 1}, {WXK_RIGHT, 2}, {WXK_DOWN, 3}, {WXK_RIGHT, 0}, {WXK_LEFT, 3}, {WXK_UP, 2}};
  // The presses build on each other, starting from item 0. Right goes from 1 to 2 by number, from
  // 3 round to 0, and Left then goes back to 3. The last one ends on item 2, whose caption is
  // checked below.
  for (auto [key, item] : presses) {
    SCOPED_TRACE(item);
    keyboard.Char(key);
    EXPECT_TRUE(SettleUntil([&] { return form->rg_Mode->ItemIndex() == item; }));
    EXPECT_EQ(modes->GetSelection(), item);
  }
  EXPECT_EQ(Utf8(Widget<wxStaticText>(form->lbl_Outfile)->GetLabel()),
            "Конвертированный файл для MB17X:");
  EXPECT_EQ(form->edt_Infile->Text(), "");
}

TEST_F(GuiTest, EnterInAFieldPressesTheConvertButtonWhileItIsEnabled) {
  auto* input = Widget<wxTextCtrl>(form->edt_Infile);
  Widget<wxTextCtrl>(form->edt_Outfile)->SetValue("out.tr");
  // Filling the second field enables the button, which Enter needs. The input does not exist, so
  // the error box proves that the conversion was started.
  input->SetValue("missing.wav");
  Widget<wxFrame>(form)->Raise();
  input->SetFocus();
  wxUIActionSimulator keyboard;
  SettleUntil([&] { return input->HasFocus(); });
  bool shown = false;
  // Unlike Click, the key is handled later, from the event loop. The block therefore keeps the
  // loop running until the box sets `shown`; leaving it earlier would end the expectation before
  // the box came.
  wxTEST_DIALOG(
      {
        keyboard.Char(WXK_RETURN);
        SettleUntil([&] { return shown; });
      },
      ExpectBox("Error", "Файл missing.wav не найден.", wxOK | wxICON_ERROR, wxID_OK, &shown));
}

// Dropped on the window's face or on a field, where GTK would otherwise take
// the file's name in as text.
TEST_F(GuiTest, AFileDroppedOnTheWindowOrAFieldSelectsItsModeAndBecomesTheInput) {
  auto* input = Widget<wxTextCtrl>(form->edt_Infile);
  wxWindow* face = input->GetParent();
  for (wxWindow* target : {face, static_cast<wxWindow*>(input)}) {
    SCOPED_TRACE(target == face ? "on the window" : "on the input field");
    // Back to mode 0 on each pass, so that the second target has to switch the mode itself instead
    // of finding it set by the first.
    form->rg_Mode->SetItemIndex(0);
    auto* drop = dynamic_cast<wxFileDropTarget*>(target->GetDropTarget());
    ASSERT_NE(drop, nullptr);
    wxArrayString files;
    // The first file decides: its extension selects mode 3 despite the capitals, and the second
    // file, a WAV, leaves no trace in the fields.
    files.Add(Wx("/rec/Сообщение.MB"));
    files.Add(Wx("/rec/other.wav"));
    EXPECT_TRUE(drop->OnDropFiles(0, 0, files));
    Settle();
    EXPECT_EQ(Widget<wxRadioBox>(form->rg_Mode)->GetSelection(), 3);
    EXPECT_EQ(Utf8(Widget<wxStaticText>(form->lbl_Infile)->GetLabel()), "Файл для MB17X:");
    EXPECT_EQ(Utf8(input->GetValue()), "/rec/Сообщение.MB");
    EXPECT_EQ(Utf8(Widget<wxTextCtrl>(form->edt_Outfile)->GetValue()), "/rec/Сообщение.wav");
  }
}

TEST_F(GuiTest, ExitClosesTheWindow) {
  Click(form->btn_Exit);
  // The window goes away through the event loop, after the click has returned. The form object is
  // still there to be asked and answers null once its widget is gone.
  EXPECT_TRUE(SettleUntil([&] { return WxWidgetOf(*form) == nullptr; }));
  EXPECT_TRUE(app.Terminated());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // GoogleTest has taken its own flags out of the arguments by now, so the toolkit does not see
  // them. An optional lets the backend be built inside the try block and still live until every
  // test has run.
  std::optional<TWxBackend> backend;
  try {
    backend.emplace(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gui_test needs a display (run it under xvfb-run -a): %s\n", e.what());
    return 1;
  }
  // A failed wx assertion becomes a failure of the running test, at the place in wx that raised
  // it, instead of a dialog that would wait for an answer.
  wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                        const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str(), line) << cond.utf8_str() << " " << message.utf8_str();
  });
  return RUN_ALL_TESTS();
}
