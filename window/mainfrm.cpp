#include "mainfrm.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "file_names.h"
#include "mainfrm_layout.h"
#include "messages.h"
#include "sysutils.h"
#include "utf8_files.h"

TForm1* Form1 = nullptr;

namespace {

struct Mode {
  bool toWav;
  DeviceFormat device;
  const char* inputCaption;
  const char* outputCaption;
};

// By item index of rg_Mode.
constexpr Mode kModes[] = {
    {false, dfTR62XX, "Исходный файл WAV:", "Конвертированный файл для TR62XX:"},
    {true, dfTR62XX, "Файл для TR62XX:", "Конвертированный файл WAV:"},
    {false, dfMB17X, "Исходный файл WAV:", "Конвертированный файл для MB17X:"},
    {true, dfMB17X, "Файл для MB17X:", "Конвертированный файл WAV:"},
};

constexpr const char* kWavFilter = "Файлы WAV(*.wav)|*.WAV";
constexpr const char* kTrFilter = "Файлы сообщений TR62XX (*.tr)|*.TR|Все файлы (*.*)|*.*";
constexpr const char* kMbFilter = "Файлы сообщений MB17X (*.mb)|*.MB|Все файлы (*.*)|*.*";

const char* DeviceFilter(DeviceFormat device) {
  return device == dfTR62XX ? kTrFilter : kMbFilter;
}

// The item of rg_Mode that reads `path`, told by its extension: a device file
// selects the mode that reads it, a WAV file the mode of the current device
// that reads WAV. Any other file leaves the mode as it is.
int ModeReading(const std::string& path, int item) {
  const std::string extension = LowerExtension(path);
  if (extension == "tr") return 1;
  if (extension == "mb") return 3;
  if (extension == "wav" && (item == 1 || item == 3)) return item - 1;
  return item;
}

std::string ProposedOutput(const std::string& input, bool toWav, DeviceFormat device) {
  return toWav ? MakeWavFileName(input) : MakeDeviceFileName(input, device);
}

TModalResult Report(const Message& message) {
  switch (message.kind) {
    case MessageKind::Failure: return MessageDlg(message.text, mtError, mbOK, 0);
    case MessageKind::Success: return MessageDlg(message.text, mtInformation, mbOK, 0);
    case MessageKind::Question: return MessageDlg(message.text, mtConfirmation, mbYes | mbNo, 0);
  }
  return mrNone;
}

// Opening the output for writing would empty the input: compare the files, not the spellings.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool same = fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec);
  return !ec && same;
}

const std::vector<TPublishedMethod>& PublishedMethods() {
  static const std::vector<TPublishedMethod> methods = {
      Publish("btn_InfileClick", &TForm1::btn_InfileClick),
      Publish("btn_OutfileClick", &TForm1::btn_OutfileClick),
      Publish("rg_ModeClick", &TForm1::rg_ModeClick),
      Publish("FormCreate", &TForm1::FormCreate),
      Publish("btn_ConvertClick", &TForm1::btn_ConvertClick),
      Publish("btn_ExitClick", &TForm1::btn_ExitClick),
      Publish("edt_InfileChange", &TForm1::edt_InfileChange),
  };
  return methods;
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Form1Layout(), PublishedMethods()) {
  // The pair of item 1, not of the selected item 0, so that FormCreate applies item 0.
  FToWav = true;
  FDevice = dfTR62XX;
  OnDropFiles = std::bind_front(&TForm1::FormDropFiles, this);  // the layout binds notify events only
}

void TForm1::FormCreate(TObject* Sender) { rg_ModeClick(Sender); }

void TForm1::rg_ModeClick(TObject* /*Sender*/) {
  int i = rg_Mode->ItemIndex();
  if (i < 0 || i > 3) return;
  const Mode& mode = kModes[i];
  if (FToWav == mode.toWav && FDevice == mode.device) return;
  FToWav = mode.toWav;
  FDevice = mode.device;
  lbl_Infile->SetCaption(mode.inputCaption);
  lbl_Outfile->SetCaption(mode.outputCaption);
  edt_Infile->SetText("");
  edt_Outfile->SetText("");
}

void TForm1::edt_InfileChange(TObject* /*Sender*/) {
  btn_Convert->SetEnabled(!edt_Infile->Text().empty() && !edt_Outfile->Text().empty());
}

void TForm1::btn_InfileClick(TObject* /*Sender*/) {
  OpenDialog->SetFilter(FToWav ? DeviceFilter(FDevice) : kWavFilter);
  if (!OpenDialog->Execute()) return;
  TakeInput(OpenDialog->FileName());
}

void TForm1::FormDropFiles(TObject* /*Sender*/, const std::vector<std::string>& Files) {
  if (Files.empty()) return;
  const std::string& path = Files.front();
  rg_Mode->SetItemIndex(ModeReading(path, rg_Mode->ItemIndex()));  // as a click would
  TakeInput(path);
}

void TForm1::TakeInput(const std::string& path) {
  edt_Infile->SetText(path);
  if (!edt_Outfile->Text().empty()) return;
  edt_Outfile->SetText(ProposedOutput(edt_Infile->Text(), FToWav, FDevice));
}

void TForm1::btn_OutfileClick(TObject* /*Sender*/) {
  SaveDialog->SetFilter(FToWav ? kWavFilter : DeviceFilter(FDevice));
  if (!edt_Infile->Text().empty())
    SaveDialog->SetFileName(ProposedOutput(edt_Infile->Text(), FToWav, FDevice));
  if (!SaveDialog->Execute()) return;
  edt_Outfile->SetText(SaveDialog->FileName());
}

void TForm1::btn_ConvertClick(TObject* /*Sender*/) {
  const std::string input = edt_Infile->Text();
  const std::string output = edt_Outfile->Text();

  if (!FileExists(input)) {
    Report(InputMissingMessage(input));
    return;
  }
  if (SameFile(input, output)) {
    Report(SameFileMessage(output));
    return;
  }
  if (FileExists(output)) {
    if (Report(OutputExistsMessage(output)) != mrYes) return;
    DeleteFile(output);  // one that stays makes the opening below fail
  }

  std::FILE* in = OpenFile(input, "rb");
  if (!in) {
    Report(CannotOpenMessage(input));
    return;
  }
  std::FILE* out = OpenFile(output, "wb");
  if (!out) {
    std::fclose(in);
    Report(CannotOpenMessage(output));
    return;
  }

  TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  int result = ConvertFile(in, out, FToWav ? 1 : 0, FDevice);
  Screen->SetCursor(saved);

  std::fclose(in);
  std::fclose(out);
  Report(ResultMessage(result, input, output));
}

void TForm1::btn_ExitClick(TObject* /*Sender*/) { Close(); }
