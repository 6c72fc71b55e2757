#include "mainfrm.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "conversion_runner.h"
#include "file_names.h"
#include "file_status.h"
#include "formats.h"
#include "mainfrm_layout.h"
#include "media_client.h"
#include "modes.h"
#include "output_file.h"
#include "path_check.h"
#include "recordings.h"
#include "sentences.h"
#include "sysutils.h"
#include "utf8_files.h"

TForm1* Form1 = nullptr;

namespace {

// The conversion of each item of rg_Mode, by its index.
constexpr const auto& kModes = kWindowModes;

// The options' row, between the modes and the files: the controls below it
// move down by as much, and the window grows.
constexpr int kOptionsRow = 24;

// The names the choices are kept under, in the program's settings.
constexpr const char* kSettingsName = "msgwav";
constexpr const char* kModeName = "Mode";
constexpr const char* kHqName = "HighQuality";
constexpr const char* kNormalizeName = "Normalize";
constexpr const char* kOpenFolderName = "OpenFolder";
constexpr const char* kOpenFilterName = "OpenFilterIndex";
constexpr const char* kSaveFolderName = "SaveFolder";
constexpr const char* kSaveFilterName = "SaveFilterIndex";

// A stored number within [low, high]; anything else is as if none were kept.
std::optional<int> Within(std::optional<int> value, int low, int high) {
  if (value && *value >= low && *value <= high) return value;
  return std::nullopt;
}

// The labels of the two files, in the window's words.
std::string InputCaption(const Conversion& mode) {
  const std::string name(Device(mode.device()).name);
  return mode.ToWav() ? Say(Language::Russian, Sentence::InputDeviceCaption, {name})
                      : Say(Language::Russian, Sentence::InputWavCaption);
}

std::string OutputCaption(const Conversion& mode) {
  const std::string name(Device(mode.device()).name);
  return mode.ToWav() ? Say(Language::Russian, Sentence::OutputWavCaption)
                      : Say(Language::Russian, Sentence::OutputDeviceCaption, {name});
}

constexpr const char* kWavFilter = "Файлы WAV(*.wav)|*.WAV";
constexpr const char* kTrFilter = "Файлы сообщений TR62XX (*.tr)|*.TR|Все файлы (*.*)|*.*";
constexpr const char* kMbFilter = "Файлы сообщений MB17X (*.mb)|*.MB|Все файлы (*.*)|*.*";

const char* DeviceFilter(DeviceFormat device) { return device == dfTR62XX ? kTrFilter : kMbFilter; }

// Towards a device: WAV files first, and with the media module every
// recording it reads as a second choice.
std::string WavOpenFilter() {
  std::string filter = kWavFilter;
  if (!MediaModuleLoads()) return filter;
  filter += "|Звуковые файлы (*.wav;*.mp3;*.m4a;…)|";
  for (const RecordingKind& kind : kRecordings) {
    if (filter.back() != '|') filter += ';';
    filter.append("*.").append(kind.extension);
  }
  return filter;
}

TModalResult Report(const Message& message) {
  switch (message.kind) {
    case MessageKind::Failure:
      return MessageDlg(message.text, mtError, mbOK, 0);
    case MessageKind::Success:
      return MessageDlg(message.text, mtInformation, mbOK, 0);
    case MessageKind::Question:
      return MessageDlg(message.text, mtConfirmation, mbYes | mbNo, 0);
  }
  return mrNone;
}

// The module's reason after the window's sentence, on a line of its own,
// naming the input: the window's outputs are the engine's. A module that is missing goes unmentioned, as
// the window without it converts WAV files alone; a file named .wav gets the
// WAV reader's words alone.
void AddReason(Message& message, const MediaFailure& call, const std::string& input) {
  if (message.kind != MessageKind::Failure || call.reason == MediaReason::None ||
      call.reason == MediaReason::ModuleMissing)
    return;
  if (LowerExtension(input) == "wav") return;
  message.text.append("\n").append(ExtractFileName(input)).append(": ").append(Say(Language::Russian, call));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

const std::vector<TPublishedMethod>& PublishedMethods() {
  static const std::vector<TPublishedMethod> methods = {
      Publish("btn_InfileClick", &TForm1::btn_InfileClick),
      Publish("btn_OutfileClick", &TForm1::btn_OutfileClick),
      Publish("rg_ModeClick", &TForm1::rg_ModeClick),
      Publish("FormCreate", &TForm1::FormCreate),
      Publish("btn_ConvertClick", &TForm1::btn_ConvertClick),
      Publish("btn_ExitClick", &TForm1::btn_ExitClick),
      Publish("edt_InfileChange", &TForm1::edt_InfileChange),
      Publish("chk_OptionClick", &TForm1::chk_OptionClick),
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

void TForm1::FormCreate(TObject* Sender) {
  FSettings = Services().OpenSettings(kSettingsName);
  if (MediaModuleLoads()) ShowOptions();
  RestoreChoices();
  rg_ModeClick(Sender);
  FStarted = true;
}

void TForm1::ShowOptions() {
  for (TControl* below : {static_cast<TControl*>(GroupBox1), static_cast<TControl*>(btn_Convert),
                          static_cast<TControl*>(btn_Exit)})
    below->SetBounds(below->Left(), below->Top() + kOptionsRow, below->Width(), below->Height());
  SetBounds(Left(), Top(), Width(), Height() + kOptionsRow);
  chk_Hq->SetCaption(Say(Language::Russian, Sentence::PageHq));
  chk_Hq->SetHint(Say(Language::Russian, Sentence::PageHqHint));
  chk_Normalize->SetCaption(Say(Language::Russian, Sentence::PageNormalize));
  chk_Normalize->SetHint(Say(Language::Russian, Sentence::PageNormalizeHint));
  chk_Hq->SetVisible(true);
  chk_Normalize->SetVisible(true);
}

// Selecting the mode raises rg_ModeClick, which applies it.
void TForm1::RestoreChoices() {
  if (auto mode = Within(FSettings->ReadInteger(kModeName), 0, 3)) rg_Mode->SetItemIndex(*mode);
  if (chk_Hq->Visible()) {
    chk_Hq->SetChecked(Within(FSettings->ReadInteger(kHqName), 0, 1).value_or(0) == 1);
    chk_Normalize->SetChecked(Within(FSettings->ReadInteger(kNormalizeName), 0, 1).value_or(0) == 1);
  }
  auto restore = [this](TOpenDialog& dialog, const char* folderName, const char* filterName) {
    // A filter index beyond the filter shown is the first pair's, as the dialogs take it.
    if (auto index = Within(FSettings->ReadInteger(filterName), 1, 1000)) dialog.SetFilterIndex(*index);
    if (auto folder = FSettings->ReadString(folderName); folder && DirectoryExists(*folder))
      dialog.SetInitialDir(*folder);
  };
  restore(*OpenDialog, kOpenFolderName, kOpenFilterName);
  restore(*SaveDialog, kSaveFolderName, kSaveFilterName);
}

void TForm1::KeepDialogChoice(const TOpenDialog& dialog, const char* folderName, const char* filterName) {
  const std::filesystem::path folder = PathFromUtf8(dialog.FileName()).parent_path();
  if (!folder.empty()) FSettings->WriteString(folderName, Utf8FromPath(folder));
  FSettings->WriteInteger(filterName, dialog.FilterIndex());
}

void TForm1::chk_OptionClick(TObject* /*Sender*/) {
  if (!FStarted) return;
  FSettings->WriteInteger(kHqName, chk_Hq->Checked() ? 1 : 0);
  FSettings->WriteInteger(kNormalizeName, chk_Normalize->Checked() ? 1 : 0);
}

void TForm1::rg_ModeClick(TObject* /*Sender*/) {
  int i = rg_Mode->ItemIndex();
  if (i < 0 || i > 3) return;
  const Conversion& mode = kModes[i];
  // Until the form has started, each selection applies: the mode restored
  // may be item 1, whose pair the constructor set.
  if (FStarted && FToWav == mode.ToWav() && FDevice == mode.device()) return;
  FToWav = mode.ToWav();
  FDevice = mode.device();
  lbl_Infile->SetCaption(InputCaption(mode));
  lbl_Outfile->SetCaption(OutputCaption(mode));
  edt_Infile->SetText("");
  edt_Outfile->SetText("");
  // The options shape the way towards a device alone.
  chk_Hq->SetEnabled(!FToWav);
  chk_Normalize->SetEnabled(!FToWav);
  if (FStarted) FSettings->WriteInteger(kModeName, i);
}

void TForm1::edt_InfileChange(TObject* /*Sender*/) {
  btn_Convert->SetEnabled(!edt_Infile->Text().empty() && !edt_Outfile->Text().empty());
}

void TForm1::btn_InfileClick(TObject* /*Sender*/) {
  OpenDialog->SetFilter(FToWav ? DeviceFilter(FDevice) : WavOpenFilter());
  if (!OpenDialog->Execute()) return;
  KeepDialogChoice(*OpenDialog, kOpenFolderName, kOpenFilterName);
  TakeInput(OpenDialog->FileName());
}

void TForm1::FormDropFiles(TObject* /*Sender*/, const std::vector<std::string>& Files) {
  if (Files.empty()) return;
  const std::string& path = Files.front();
  rg_Mode->SetItemIndex(ModeReading(path, rg_Mode->ItemIndex(), MediaModuleLoads()));  // as a click would
  TakeInput(path);
}

void TForm1::TakeInput(const std::string& path) {
  edt_Infile->SetText(path);
  const std::string& output = edt_Outfile->Text();
  if (!output.empty() && output != FProposedOutput) return;
  FProposedOutput = ProposedOutput(edt_Infile->Text(), Describe());
  edt_Outfile->SetText(FProposedOutput);
}

void TForm1::btn_OutfileClick(TObject* /*Sender*/) {
  SaveDialog->SetFilter(FToWav ? kWavFilter : DeviceFilter(FDevice));
  if (!edt_Infile->Text().empty()) SaveDialog->SetFileName(ProposedOutput(edt_Infile->Text(), Describe()));
  if (!SaveDialog->Execute()) return;
  KeepDialogChoice(*SaveDialog, kSaveFolderName, kSaveFilterName);
  FProposedOutput.clear();  // chosen, even where it is the proposal
  edt_Outfile->SetText(SaveDialog->FileName());
}

void TForm1::btn_ConvertClick(TObject* /*Sender*/) {
  const std::string input = edt_Infile->Text();
  const std::string output = edt_Outfile->Text();

  const FileStatus inStatus = StatusOf(input);
  const FileStatus outStatus = StatusOf(output);
  PathProblem problem = CheckPaths(inStatus, outStatus, /*replace=*/false);
  const bool replace = problem == PathProblem::OutputExists;
  if (replace) {
    if (Report(OutputExistsMessage(output)) != mrYes) return;
    problem = CheckPaths(inStatus, outStatus, /*replace=*/true);
  }
  if (problem == PathProblem::InputMissing) {
    Report(InputMissingMessage(input));
    return;
  }
  if (problem == PathProblem::SameFile) {
    Report(SameFileMessage(output));
    return;
  }

  OpenFailure inFailure = OpenFailure::None;
  std::unique_ptr<std::FILE, FileCloser> in(OpenInput(input, inFailure));
  if (!in) {
    Report(inFailure == OpenFailure::InUse ? InUseMessage(input) : CannotOpenMessage(input));
    return;
  }
  // Written beside the output, which stays as it is until the conversion is
  // complete: a failure must not cost the file the user agreed to replace.
  // Every conversion waits for the disk before it takes a file's place: one
  // file at a time, the wait goes unnoticed.
  OutputFile out;
  if (problem != PathProblem::None) {
    Report(CannotOpenMessage(output));
    return;
  }
  if (!out.OpenFor(output, outStatus, /*durable=*/true, replace)) {
    Report(CannotCreateMessage(output, out.failure()));
    return;
  }

  TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  const MediaFailure call = RunConversion(Describe(), in.get(), out.stream(), stdout);
  Screen->SetCursor(saved);

  ConvResult result = call.code;
  if (result == convOk && std::ferror(in.get())) result = convReadError;
  const bool locked = result == convReadError && ReadFailedOnLock(in.get());
  in.reset();
  Message message = locked ? InUseMessage(input) : ResultMessage(result, input, output);
  if (!locked && result == call.code) AddReason(message, call, input);
  if (message.kind == MessageKind::Success) {
    CommitResult committed = out.Commit();
    // A file that another program made there meanwhile was never asked about.
    if (committed == CommitResult::OutputExists) {
      if (Report(OutputExistsMessage(output)) != mrYes) return;
      committed = out.CommitReplacing();
    }
    if (committed == CommitResult::OutputInUse) message = InUseMessage(output);
    if (committed == CommitResult::WriteFailed) message = ResultMessage(convWriteError, input, output);
  }
  // The success keeps its words; what clipped follows, with what avoids it.
  if (message.kind == MessageKind::Success) {
    const std::string clipped = ClippedSentence(Language::Russian, call, chk_Normalize->Visible());
    if (!clipped.empty()) message.text.append("\n").append(clipped);
  }
  Report(message);
}

void TForm1::btn_ExitClick(TObject* /*Sender*/) { Close(); }

Conversion TForm1::Describe() const {
  Conversion conversion = DeviceConversion(FToWav ? Direction::FromDevice : Direction::ToDevice, FDevice);
  conversion.settings.hq = chk_Hq->Visible() && chk_Hq->Checked();
  conversion.settings.normalize = chk_Normalize->Visible() && chk_Normalize->Checked();
  return conversion;
}
