#include "mainfrm.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "chain.h"
#include "convert.h"
#include "devices.h"
#include "file_names.h"
#include "file_status.h"
#include "mainfrm_layout.h"
#include "media_client.h"
#include "output_file.h"
#include "recordings.h"
#include "sentences.h"
#include "sysutils.h"
#include "utf8_files.h"
#include "wav_reader.h"

TForm1* Form1 = nullptr;

namespace {

struct Mode {
  Direction direction;
  DeviceFormat device;

  bool ToWav() const { return direction == Direction::FromDevice; }
  // The labels of the two files, in the window's words.
  std::string InputCaption() const {
    const std::string name(Device(device).name);
    return ToWav() ? Say(Language::Russian, Sentence::InputDeviceCaption, {name})
                   : Say(Language::Russian, Sentence::InputWavCaption);
  }
  std::string OutputCaption() const {
    const std::string name(Device(device).name);
    return ToWav() ? Say(Language::Russian, Sentence::OutputWavCaption)
                   : Say(Language::Russian, Sentence::OutputDeviceCaption, {name});
  }
};

// By item index of rg_Mode.
constexpr Mode kModes[] = {
    {Direction::ToDevice, dfTR62XX},
    {Direction::FromDevice, dfTR62XX},
    {Direction::ToDevice, dfMB17X},
    {Direction::FromDevice, dfMB17X},
};

int ModeIndex(Direction direction, DeviceFormat device) {
  for (int i = 0; i < static_cast<int>(std::size(kModes)); ++i)
    if (kModes[i].direction == direction && kModes[i].device == device) return i;
  return 0;
}

constexpr const char* kWavFilter = "Файлы WAV(*.wav)|*.WAV";
constexpr const char* kTrFilter = "Файлы сообщений TR62XX (*.tr)|*.TR|Все файлы (*.*)|*.*";
constexpr const char* kMbFilter = "Файлы сообщений MB17X (*.mb)|*.MB|Все файлы (*.*)|*.*";

const char* DeviceFilter(DeviceFormat device) {
  return device == dfTR62XX ? kTrFilter : kMbFilter;
}

// Towards a device: WAV files first, as ever, and with the media module every
// recording it reads as a second choice.
std::string WavOpenFilter() {
  std::string filter = kWavFilter;
  if (!MediaModuleLoads()) return filter;
  filter += "|Звуковые файлы (*.wav;*.mp3;*.m4a;…)|";
  for (std::string_view extension : kRecordingExtensions) {
    if (filter.back() != '|') filter += ';';
    filter.append("*.").append(extension);
  }
  return filter;
}

// The item of rg_Mode that reads `path`, told by its extension: a device file
// selects the mode that reads it, a WAV file (or, with the media module, any
// recording it reads) the mode of the current device that reads WAV. Any
// other file leaves the mode as it is.
int ModeReading(const std::string& path, int item) {
  const std::string extension = LowerExtension(path);
  if (const DeviceInfo* device = DeviceWithExtension(extension)) {
    return ModeIndex(Direction::FromDevice, device->format);
  }
  const bool recording = extension == "wav" || (IsRecordingExtension(extension) && MediaModuleLoads());
  if (recording && item >= 0 && kModes[item].ToWav())
    return ModeIndex(Direction::ToDevice, kModes[item].device);
  return item;
}

TModalResult Report(const Message& message) {
  switch (message.kind) {
    case MessageKind::Failure: return MessageDlg(message.text, mtError, mbOK, 0);
    case MessageKind::Success: return MessageDlg(message.text, mtInformation, mbOK, 0);
    case MessageKind::Question: return MessageDlg(message.text, mtConfirmation, mbYes | mbNo, 0);
  }
  return mrNone;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Opening the output for writing would empty the input: compare the files, not the spellings.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool same = fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec);
  return !ec && same;
}

// A directory, and a file that the user may not write, cannot be opened as
// the output; a device or a pipe is written directly.
bool OpenOutput(OutputFile& out, const std::string& path, bool replace) {
  const FileStatus status = StatusOf(path);
  switch (status.kind) {
    case FileKind::Directory:
      return false;
    case FileKind::Other:
      return out.OpenDirect(path);
    case FileKind::Regular:
      if (!status.writable) return false;
      [[fallthrough]];
    case FileKind::Missing:
      break;
  }
  // Every conversion waits for the disk before it takes a file's place: one
  // file at a time, the wait goes unnoticed.
  return out.OpenReplacing(path, /*durable=*/true, replace);
}

// By the engine where its own chain does it. A recording that the window's
// WAV reader refuses goes to the media module, as the command line sends it,
// where there is one; a file that the module takes for no recording at all
// keeps the window's words, those its WAV reader has for it.
ConvResult Convert(const Conversion& conversion, std::FILE* input, std::FILE* output) {
  const Chain chain = ChooseChain(conversion, input);
  if (!chain.NeedsMedia() || !MediaModuleLoads()) return ConvertFile(input, output, conversion);
  const ConvResult result = RunInMediaModule(conversion, chain, input, output, stdout).code;
  if (result != convNotWav) return result;
  std::rewind(input);
  return CheckWavFile(input);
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
  if (FToWav == mode.ToWav() && FDevice == mode.device) return;
  FToWav = mode.ToWav();
  FDevice = mode.device;
  lbl_Infile->SetCaption(mode.InputCaption());
  lbl_Outfile->SetCaption(mode.OutputCaption());
  edt_Infile->SetText("");
  edt_Outfile->SetText("");
}

void TForm1::edt_InfileChange(TObject* /*Sender*/) {
  btn_Convert->SetEnabled(!edt_Infile->Text().empty() && !edt_Outfile->Text().empty());
}

void TForm1::btn_InfileClick(TObject* /*Sender*/) {
  OpenDialog->SetFilter(FToWav ? DeviceFilter(FDevice) : WavOpenFilter());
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
  const std::string& output = edt_Outfile->Text();
  if (!output.empty() && output != FProposedOutput) return;
  FProposedOutput = ProposedOutput(edt_Infile->Text(), Describe());
  edt_Outfile->SetText(FProposedOutput);
}

void TForm1::btn_OutfileClick(TObject* /*Sender*/) {
  SaveDialog->SetFilter(FToWav ? kWavFilter : DeviceFilter(FDevice));
  if (!edt_Infile->Text().empty())
    SaveDialog->SetFileName(ProposedOutput(edt_Infile->Text(), Describe()));
  if (!SaveDialog->Execute()) return;
  FProposedOutput.clear();  // chosen, even where it is the proposal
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
  const bool replace = FileExists(output);
  if (replace && Report(OutputExistsMessage(output)) != mrYes) return;

  std::unique_ptr<std::FILE, FileCloser> in(OpenFile(input, "rb"));
  if (!in) {
    Report(CannotOpenMessage(input));
    return;
  }
  // Written beside the output, which stays as it is until the conversion is
  // complete: a failure must not cost the file the user agreed to replace.
  OutputFile out;
  if (!OpenOutput(out, output, replace)) {
    Report(CannotOpenMessage(output));
    return;
  }

  TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  ConvResult result = Convert(Describe(), in.get(), out.stream());
  Screen->SetCursor(saved);

  if (result == convOk && std::ferror(in.get())) result = convReadError;
  in.reset();
  Message message = ResultMessage(result, input, output);
  if (message.kind == MessageKind::Success) {
    CommitResult committed = out.Commit();
    // A file that another program made there meanwhile was never asked about.
    if (committed == CommitResult::OutputExists) {
      if (Report(OutputExistsMessage(output)) != mrYes) return;
      committed = out.CommitReplacing();
    }
    if (committed == CommitResult::OutputInUse) message = CannotOpenMessage(output);
    if (committed == CommitResult::WriteFailed) message = ResultMessage(convWriteError, input, output);
  }
  Report(message);
}

void TForm1::btn_ExitClick(TObject* /*Sender*/) { Close(); }

Conversion TForm1::Describe() const {
  return {FToWav ? Direction::FromDevice : Direction::ToDevice, FDevice, AudioFormat::Wav, Settings{}};
}
