// One whole conversion as a user makes it: a Cyrillic file chosen in the open
// dialog, a name typed into the save dialog, the convert button, and the
// message boxes read and answered.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h
#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "desk.h"
#include "scratch_dir.h"
#include "start_process.h"
#include "utf8_files.h"
#include "wav_files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// The file dialogs' controls, by the ids of the system's template.
constexpr int kFileTypes = 0x470;      // cmb1
constexpr int kFileNameCombo = 0x47C;  // cmb13, as on Windows
constexpr int kFileNameEdit = 0x480;   // edt1, as under Wine

HWND FileNameField(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kFileNameCombo);
  return combo ? combo : GetDlgItem(dialog, kFileNameEdit);
}

// The file types a dialog offers, in order.
std::vector<std::string> FileTypes(HWND dialog) {
  HWND types = GetDlgItem(dialog, kFileTypes);
  std::vector<std::string> names;
  for (LRESULT i = 0, count = SendMessageW(types, CB_GETCOUNT, 0, 0); i < count; ++i) {
    std::wstring text(SendMessageW(types, CB_GETLBTEXTLEN, i, 0) + 1, L'\0');
    text.resize(SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data())));
    names.push_back(Narrow(text));
  }
  return names;
}

// What a message box shows: its text, its buttons' texts, the default
// button's and whether it has a picture.
struct Box {
  std::string text;
  std::vector<std::string> buttons;
  std::string defaultButton;
  bool picture = false;
};

Box Read(HWND box) {
  Box read;
  for (HWND label : desk::Children(box, L"Static")) {
    if ((GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      read.picture = SendMessageW(label, STM_GETICON, 0, 0) != 0;
    else
      read.text = desk::Text(label);
  }
  for (HWND button : desk::Children(box, L"Button")) {
    read.buttons.push_back(desk::Text(button));
    if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      read.defaultButton = desk::Text(button);
  }
  return read;
}

HWND ButtonOf(HWND box, const std::string& text) {
  for (HWND button : desk::Children(box, L"Button"))
    if (desk::Text(button) == text) return button;
  return nullptr;
}

// Types the two names into the form's fields and clicks convert, as a user
// does: the text of the box titled `title` that answers, once its OK has
// closed it.
std::string ConvertAnswered(TForm1& form, const std::string& input, const std::string& output,
                            const char* title) {
  desk::Type(Win32HandleOf(*form.edt_Infile), input);
  desk::Type(Win32HandleOf(*form.edt_Outfile), output);
  desk::Click(Win32HandleOf(*form.btn_Convert));
  HWND box = desk::WaitForWindow(desk::kDialogClass, title);
  if (!box) {
    ADD_FAILURE() << "no box titled " << title << " answered";
    return {};
  }
  const std::string text = Read(box).text;
  desk::Click(ButtonOf(box, "OK"));
  EXPECT_TRUE(desk::WaitUntilGone(box));
  return text;
}

std::string FolderShown(HWND dialog) {
  std::wstring folder(32768, L'\0');
  const LRESULT length =
      SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
  folder.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
  return Narrow(folder);
}

std::string DocumentsFolder() {
  PWSTR documents = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents))) folder = Narrow(documents);
  CoTaskMemFree(documents);
  return folder;
}

// The test runs where its program is, as a Start menu shortcut starts one.
TEST_F(Win32WindowTest, ConvertsACyrillicFileThroughTheDialogsAndTheBoxes) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  SetCurrentDirectoryW(fs::path(program).parent_path().c_str());

  // A folder with a Cyrillic name too.
  ScratchDir dir("msgwav-записи");
  const std::string input = dir / "Привет мир.wav";
  dir.Write("Привет мир.wav", WavFile(1, 8000, {1000, 0, 0}));

  HWND inputField = Handle(form->edt_Infile);
  HWND outputField = Handle(form->edt_Outfile);
  HWND convert = Handle(form->btn_Convert);

  RunWhile([&] {
    desk::Click(Handle(form->btn_Infile));
    HWND open = desk::WaitForWindow(desk::kDialogClass, "Открыть конфигурацию");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(GetWindow(open, GW_OWNER), window);
    // Started in its own folder, as the Start menu starts it, the window
    // shows the user's documents first, not its own files.
    EXPECT_EQ(FolderShown(open), DocumentsFolder());
    // WAV files first; then, with the media module beside the program, every recording it reads.
    EXPECT_EQ(FileTypes(open),
              (std::vector<std::string>{"Файлы WAV(*.wav)", "Звуковые файлы (*.wav;*.mp3;*.m4a;…)"}));
    EXPECT_EQ(SendMessageW(GetDlgItem(open, kFileTypes), CB_GETCURSEL, 0, 0), 0);
    desk::Type(FileNameField(open), input);
    desk::Click(GetDlgItem(open, IDOK));
    ASSERT_TRUE(desk::WaitUntilGone(open));
    EXPECT_TRUE(desk::WaitUntil([&] { return desk::Text(inputField) == input; }));
    EXPECT_EQ(desk::Text(outputField), dir / "Привет_мир.tr");

    desk::Click(Handle(form->btn_Outfile));
    HWND save = desk::WaitForWindow(desk::kDialogClass, "Сохранить конфигурацию");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(FileTypes(save).front(), "Файлы сообщений TR62XX (*.tr)");
    EXPECT_EQ(desk::Text(FileNameField(save)), "Привет_мир.tr");  // the proposal, in its folder
    desk::Type(FileNameField(save), dir / "Выбранный.tr");
    desk::Click(GetDlgItem(save, IDOK));
    ASSERT_TRUE(desk::WaitUntilGone(save));
    EXPECT_TRUE(desk::WaitUntil([&] { return desk::Text(outputField) == dir / "Выбранный.tr"; }));

    desk::Click(convert);
    HWND done = desk::WaitForWindow(desk::kDialogClass, "Information");
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(IsWindowEnabled(window));
    const Box success = Read(done);
    EXPECT_EQ(success.text, "Преобразование выполнено.");
    EXPECT_EQ(success.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(success.defaultButton, "OK");
    EXPECT_TRUE(success.picture);
    desk::Click(ButtonOf(done, "OK"));
    ASSERT_TRUE(desk::WaitUntilGone(done));
    EXPECT_EQ(dir.Read("Выбранный.tr"), "\x7A");

    // Again: the output is there now. Esc answers No.
    desk::Click(convert);
    HWND question = desk::WaitForWindow(desk::kDialogClass, "Confirm");
    ASSERT_NE(question, nullptr);
    const Box confirm = Read(question);
    EXPECT_EQ(confirm.text, "Файл " + dir / "Выбранный.tr" + " уже существует. Заменить?");
    EXPECT_EQ(confirm.buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(confirm.defaultButton, "&Yes");
    EXPECT_TRUE(confirm.picture);
    EXPECT_TRUE(desk::WaitUntil([&] { return desk::Focus(question) == ButtonOf(question, "&Yes"); }));
    desk::Keys({VK_ESCAPE});
    ASSERT_TRUE(desk::WaitUntilGone(question));
    EXPECT_EQ(dir.Read("Выбранный.tr"), "\x7A");
    EXPECT_TRUE(desk::WaitUntil([&] { return IsWindowEnabled(window); }));
  });
}

// Runs a program of the build, beside this test, to its end; its exit status.
DWORD RunBeside(const std::wstring& program, const std::vector<std::string>& args) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + (fs::path(self).parent_path() / program).wstring() + L"\"";
  for (const std::string& arg : args) commandLine += L" \"" + Widen(arg) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!StartProcess(commandLine, FALSE, CREATE_NO_WINDOW, nullptr, startup, process)) return 127;
  WaitForSingleObject(process.hProcess, 60000);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return status;
}

// A recording that the window's WAV reader refuses goes through the media
// module beside the program, as msgwav.exe converts it.
TEST_F(Win32WindowTest, ConvertsARecordingItsWavReaderRefusesAsTheCommandLineDoes) {
  ScratchDir dir("msgwav-запись");
  std::string message(8000, '\0');
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>((i * 37) % 251);
  dir.Write("message.mb", message);
  dir.Write("memo.m4a", "plain text, no recording");
  ASSERT_EQ(RunBeside(L"msgwav.exe", {"-q", dir / "message.mb", dir / "Запись.flac"}), 0u);
  ASSERT_EQ(RunBeside(L"msgwav.exe", {"-q", dir / "Запись.flac", dir / "command.tr"}), 0u);

  RunWhile([&] {
    EXPECT_EQ(ConvertAnswered(*form, dir / "Запись.flac", dir / "window.tr", "Information"),
              "Преобразование выполнено.");
    // Text that neither reader takes: the window's sentence, then the module's reason.
    EXPECT_EQ(ConvertAnswered(*form, dir / "memo.m4a", dir / "memo.tr", "Error"),
              "Файл memo.m4a не является файлом WAV.\nmemo.m4a: это не звуковой файл, который может "
              "прочитать FFmpeg");
  });
  EXPECT_FALSE(dir.Exists("memo.tr"));
  EXPECT_EQ(dir.Read("window.tr"), dir.Read("command.tr"));
  // 8000 samples at the device's rate: the last one never goes out, and two codes make a byte.
  EXPECT_EQ(dir.Read("window.tr").size(), 3999u);
}

// Both options ticked with the mouse give msgwav.exe --hq --normalize's
// bytes, and are kept for the next run.
TEST_F(Win32WindowTest, TickedOptionsGiveTheCommandLinesBytesAndAreKept) {
  ASSERT_TRUE(form->chk_Hq->Visible()) << "the media module is beside these tests";
  ScratchDir dir("msgwav-выбор");
  std::string message(16000, '\0');
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>((i * 53) % 241);
  dir.Write("message.mb", message);
  ASSERT_EQ(RunBeside(L"msgwav.exe", {"-q", dir / "message.mb", dir / "voice.m4a"}), 0u);
  ASSERT_EQ(RunBeside(L"msgwav.exe", {"-q", "--hq", "--normalize", dir / "voice.m4a", dir / "command.tr"}), 0u);

  RunWhile([&] {
    desk::Click(Handle(form->chk_Hq));
    desk::Click(Handle(form->chk_Normalize));
    ASSERT_TRUE(desk::WaitUntil([&] { return form->chk_Hq->Checked() && form->chk_Normalize->Checked(); }));
    EXPECT_TRUE(desk::Checked(Handle(form->chk_Hq)));
    EXPECT_EQ(ConvertAnswered(*form, dir / "voice.m4a", dir / "window.tr", "Information"),
              "Преобразование выполнено.");
  });
  EXPECT_TRUE(dir.Read("window.tr") == dir.Read("command.tr")) << "not msgwav --hq --normalize's bytes";
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, L"Normalize", RRF_RT_REG_DWORD, nullptr, &value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
}

// Two channels added pass 16 bits: the success says how much clipped, and
// which box prevents it.
TEST_F(Win32WindowTest, ASuccessThatClippedSaysHowMuchAndWhatAvoidsIt) {
  ScratchDir dir("msgwav-громко");
  dir.Write("loud.wav", WavFile(2, 8000, std::vector<std::int16_t>(2 * 8001, 20000)));
  RunWhile([&] {
    EXPECT_EQ(ConvertAnswered(*form, dir / "loud.wav", dir / "loud.tr", "Information"),
              "Преобразование выполнено.\nЗапись местами слишком громкая, и 100.0 % звука (отсчетов: 8000) "
              "искажено; отметьте «Выровнять громкость», и искажений не будет.");
  });
}

}  // namespace
