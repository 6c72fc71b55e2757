// msgwav-gui.exe as Windows starts it: "Open with" gives it a file on its
// command line, and closing its window ends it with status 0. Its file
// carries an icon, a version and its manifest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// ExtractIconExW, after windows.h
#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "desk.h"
#include "program_resources.h"
#include "scratch_dir.h"
#include "start_process.h"
#include "utf8_files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The build's path; under Wine the build's own file system is drive Z:.
std::wstring Program() {
  std::string path = MSGWAV_GUI_EXE;
  if (path.starts_with('/')) path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return Widen(path);
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : dir("msgwav-программа") { ForgetSettings(); }
  ~ProgramTest() override {
    if (FProcess.hProcess) TerminateProcess(FProcess.hProcess, 1);
    Release();
  }

  std::string InDir(const std::string& name) const { return dir / name; }

  // Starts the program (`program`, if given) with `file` as its one
  // argument, if any, in the directory `cwd` if given; its main window, once
  // it is there.
  HWND Start(const std::string& file, const std::string& cwd = {}, const std::wstring& program = Program()) {
    Release();
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!file.empty()) commandLine += L" \"" + Widen(file) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring directory = Widen(cwd);
    if (!StartProcess(commandLine, FALSE, 0, cwd.empty() ? nullptr : directory.c_str(), startup, FProcess))
      return nullptr;
    WaitForInputIdle(FProcess.hProcess, 10000);
    return desk::WaitForWindow(L"MsgwavForm", kFormTitle, FProcess.dwProcessId);
  }

  // The exit status once the program has ended within a few seconds; -1 if it has not.
  int ExitStatus() {
    DWORD status = STILL_ACTIVE;
    if (WaitForSingleObject(FProcess.hProcess, 10000) != WAIT_OBJECT_0) return -1;
    GetExitCodeProcess(FProcess.hProcess, &status);
    return static_cast<int>(status);
  }

 protected:
  ScratchDir dir;

 private:
  void Release() {
    if (!FProcess.hProcess) return;
    CloseHandle(FProcess.hProcess);
    CloseHandle(FProcess.hThread);
    FProcess = {};
  }

  PROCESS_INFORMATION FProcess{};
};

TEST_F(ProgramTest, AFileOnTheCommandLineSelectsItsModeAndBecomesTheInput) {
  dir.Write("Привет мир.tr", "\x77");
  // As "Open with" gives it, and as a command prompt in its folder would:
  // the fields hold the full path either way, as the browse button gives it.
  for (const std::string& given : {InDir("Привет мир.tr"), std::string("Привет мир.tr")}) {
    SCOPED_TRACE(given);
    HWND window = Start(given, dir.path());
    ASSERT_NE(window, nullptr) << "no window appeared";

    const std::vector<HWND> fields = desk::Children(window, L"Edit");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(desk::Text(fields[0]), InDir("Привет мир.tr"));
    EXPECT_EQ(desk::Text(fields[1]), InDir("Привет мир.wav"));
    HWND item = FindWindowExW(window, nullptr, L"Button", L"TR62XX > WAV");
    EXPECT_TRUE(desk::Checked(item));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitStatus(), 0);
  }
}

// The check boxes, the mode and the dialogs' folders are the last run's.
TEST_F(ProgramTest, TheNextRunStartsWithTheChoicesOfTheLast) {
  HWND window = Start("");
  ASSERT_NE(window, nullptr) << "no window appeared";
  HWND hq = FindWindowExW(window, nullptr, L"Button", L"Высокое качество");
  HWND normalize = FindWindowExW(window, nullptr, L"Button", L"Выровнять громкость");
  ASSERT_NE(hq, nullptr) << "the media module is beside these tests";
  ASSERT_NE(normalize, nullptr);
  EXPECT_FALSE(desk::Checked(hq));
  desk::Click(hq);
  desk::Click(normalize);
  ASSERT_TRUE(desk::WaitUntil([&] { return desk::Checked(hq) && desk::Checked(normalize); }));
  desk::Click(FindWindowExW(window, nullptr, L"Button", L"WAV > MB17X"));
  ASSERT_TRUE(desk::WaitUntil([&] { return desk::Checked(FindWindowExW(window, nullptr, L"Button", L"WAV > MB17X")); }));
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(ExitStatus(), 0);

  window = Start("");
  ASSERT_NE(window, nullptr) << "no window appeared the second time";
  EXPECT_TRUE(desk::Checked(FindWindowExW(window, nullptr, L"Button", L"Высокое качество")));
  EXPECT_TRUE(desk::Checked(FindWindowExW(window, nullptr, L"Button", L"Выровнять громкость")));
  EXPECT_TRUE(desk::Checked(FindWindowExW(window, nullptr, L"Button", L"WAV > MB17X")));
  EXPECT_FALSE(desk::Checked(FindWindowExW(window, nullptr, L"Button", L"WAV > TR62XX")));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(ExitStatus(), 0);
}

// Copied alone into a folder, the program finds no module beside it: the
// window is the one it always was, with no options and its first size.
TEST_F(ProgramTest, WithoutTheModuleTheOptionsAreAbsent) {
  const fs::path alone = PathFromUtf8(InDir("msgwav-gui.exe"));
  fs::copy_file(fs::path(Program()), alone);
  HWND window = Start("", {}, alone.wstring());
  ASSERT_NE(window, nullptr) << "no window appeared";
  for (HWND button : desk::Children(window, L"Button")) {
    const LONG style = GetWindowLongW(button, GWL_STYLE);
    EXPECT_FALSE((style & WS_VISIBLE) && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) << desk::Text(button);
  }
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.bottom - outer.top, MulDiv(316, GetDpiForWindow(window), USER_DEFAULT_SCREEN_DPI));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(ExitStatus(), 0);
}

TEST(ProgramFileTest, CarriesAnIcon) {
  HICON large = nullptr;
  HICON small = nullptr;
  ASSERT_GT(ExtractIconExW(Program().c_str(), 0, &large, &small, 1), 0u);
  EXPECT_NE(large, nullptr);
  EXPECT_NE(small, nullptr);
  DestroyIcon(large);
  DestroyIcon(small);
}

TEST(ProgramFileTest, CarriesItsNameVersionAndDescription) {
  const std::wstring program = Program();
  EXPECT_EQ(ProgramVersionString(program, "ProductName"), "msgwav");
  EXPECT_EQ(ProgramVersionString(program, "ProductVersion"), MSGWAV_VERSION);
  EXPECT_EQ(ProgramVersionString(program, "FileVersion"), MSGWAV_VERSION);
  EXPECT_EQ(ProgramVersionString(program, "FileDescription"), MSGWAV_DESCRIPTION);
  EXPECT_EQ(ProgramVersionString(program, "OriginalFilename"), "msgwav-gui.exe");
  EXPECT_EQ(ProgramFixedVersion(program), MSGWAV_VERSION);
}

// Visual styles and each monitor's DPI for the window; paths past MAX_PATH
// and narrow text in UTF-8 as for the command line.
TEST(ProgramFileTest, DeclaresWhatItNeedsInItsManifest) {
  const std::string manifest = ProgramManifest(Program());
  EXPECT_THAT(manifest, HasSubstr("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
  EXPECT_THAT(manifest, HasSubstr(">PerMonitorV2, PerMonitor</dpiAwareness>"));
  EXPECT_THAT(manifest, HasSubstr(">true</longPathAware>"));
  EXPECT_THAT(manifest, HasSubstr(">UTF-8</activeCodePage>"));
}

}  // namespace
