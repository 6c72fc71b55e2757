// msgwav.exe on a console of its own, as in a cmd.exe or PowerShell window:
// what it writes there read back from the screen, and Ctrl+C typed there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "input_pipe.h"
#include "run_msgwav.h"
#include "scratch_dir.h"
#include "temporary_output.h"
#include "wav_files.h"
#include "utf8_files.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Ctrl+C reaches this process as well: it goes on.
BOOL WINAPI KeepRunning(DWORD) { return TRUE; }

class OnAConsole : public testing::Test {
 protected:
  // msgwav shares this console.
  static void SetUpTestSuite() {
    FreeConsole();
    AllocConsole();
    SetConsoleCtrlHandler(KeepRunning, TRUE);
  }

  void SetUp() override {
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode;
    ASSERT_TRUE(GetConsoleMode(screen_, &mode)) << "no console here: Wine makes one only on a display";
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(screen_, &info);
    width_ = info.dwSize.X;
    DWORD cells = info.dwSize.X * info.dwSize.Y;
    DWORD done;
    FillConsoleOutputCharacterW(screen_, L' ', cells, {0, 0}, &done);
    SetConsoleCursorPosition(screen_, {0, 0});
  }

  void TearDown() override { CloseHandle(screen_); }

  // The first rows of the screen as its characters, each row's blanks trimmed.
  std::string Screen() const {
    std::string text;
    for (SHORT row = 0; row < 10; ++row) {
      std::wstring line(width_, L' ');
      DWORD got;
      ReadConsoleOutputCharacterW(screen_, line.data(), width_, {0, row}, &got);
      line.erase(line.find_last_not_of(L' ') + 1);
      text += Narrow(line) + "\n";
    }
    return text;
  }

  HANDLE screen_ = INVALID_HANDLE_VALUE;
  SHORT width_ = 0;
};

TEST_F(OnAConsole, MessagesShowAsTheirCharacters) {
  ScratchDir dir;
  dir.Write("привет.wav", WavFile(1, 8000, {1000, 0, 0}));
  RunResult run = RunMsgwav({"--to", "tr", "привет.wav", "нет.wav"}, dir.path(), Streams::Console);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(Screen(), HasSubstr("привет.wav -> привет.tr: ok\n"));
  EXPECT_THAT(Screen(), HasSubstr("msgwav: File нет.wav not found.\n"));
}

TEST_F(OnAConsole, AnErrorStandsOnARowBelowTheProgressLine) {
  ScratchDir dir;
  const std::string whole = WavFile(1, 8000, std::vector<std::int16_t>(4000, 1000));
  dir.Write("cut.wav", whole.substr(0, whole.size() / 2));
  RunResult run = RunMsgwav({"cut.wav", "cut.tr"}, dir.path(), Streams::Console);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(Screen(), HasSubstr("\nProgress: 48%\nmsgwav: File cut.wav is damaged.\n"));
}

TEST_F(OnAConsole, CtrlCLeavesNoTemporaryFile) {
  ScratchDir dir;
  // msgwav reads the start and waits there for the rest, its temporary output open.
  InputPipe input(dir, "in.wav");
  MsgwavProcess msgwav({input.path(), "out.mb"}, dir.path(), Streams::Console);
  ASSERT_TRUE(input.Write(Text(DeviceWavHeader(1 << 20)) + std::string(2000, '\x10')));
  ASSERT_TRUE(WaitForTemporaryFile(dir, "out.mb"));
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_EQ(static_cast<DWORD>(msgwav.Wait().status), STATUS_CONTROL_C_EXIT);
  EXPECT_THAT(dir.List(), IsEmpty());
}

}  // namespace
