// msgwav-gui as a user meets it: its own process on a real (virtual) display,
// driven through the window system with synthetic mouse and keyboard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "scratch_dir.h"
#include <vector>
#include "wav_files.h"

// Last: Xlib defines None, Bool and Status as macros, which GoogleTest uses as names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Конвертор WAV - ORVIX TR62XX/MB17X";

// Calls `done` until it holds, for at most `limit`.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The display, as the user's hands.
class Desk {
 public:
  Desk() : FDisplay(XOpenDisplay(nullptr)) {
    if (!FDisplay) throw std::runtime_error("no display: run under xvfb-run -a");
    // Windows come and go while we look at them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Desk() { XCloseDisplay(FDisplay); }
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  // A viewable top-level window of process `pid` titled `title`; 0 while none is.
  Window Find(pid_t pid, const std::string& title) {
    Window root = DefaultRootWindow(FDisplay), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(FDisplay, root, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) found = Search(children[i], pid, title);
      XFree(children);
    }
    return found;
  }

  // A click of the left button at a point of the window's client area.
  void Click(Window window, int x, int y) {
    MoveTo(window, x, y);
    XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
    XSync(FDisplay, False);
  }

  void MoveTo(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(FDisplay, -1, rootX, rootY, CurrentTime);
    XSync(FDisplay, False);
  }

  void Key(KeySym sym) {
    KeyCode code = XKeysymToKeycode(FDisplay, sym);
    bool shift = XkbKeycodeToKeysym(FDisplay, code, 0, 0) != sym;
    KeyCode shiftCode = XKeysymToKeycode(FDisplay, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(FDisplay, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(FDisplay, shiftCode, False, CurrentTime);
    XSync(FDisplay, False);
  }

  // Ctrl+A: the focused field's whole text, for typing over it.
  void SelectAll() {
    KeyCode control = XKeysymToKeycode(FDisplay, XK_Control_L);
    XTestFakeKeyEvent(FDisplay, control, True, CurrentTime);
    Key(XK_a);
    XTestFakeKeyEvent(FDisplay, control, False, CurrentTime);
    XSync(FDisplay, False);
  }

  // Printable ASCII only: its characters are their own keysyms.
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<unsigned char>(c));
  }

  int Height(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(FDisplay, window, &attributes);
    return attributes.height;
  }

  // What a window manager sends for the title bar's close button and Alt+F4.
  void AskToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(FDisplay, window, False, NoEventMask, &event);
    XSync(FDisplay, False);
  }

 private:
  Window Search(Window window, pid_t pid, const std::string& title) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(FDisplay, window, &attributes) && attributes.map_state == IsViewable &&
        Pid(window) == pid && Title(window) == title)
      return window;
    // A window manager puts each top-level window inside a frame of its own.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(FDisplay, window, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) found = Search(children[i], pid, title);
      XFree(children);
    }
    return found;
  }

  std::optional<std::string> Property(Window window, const char* name, Atom type) {
    Atom actual;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, window, XInternAtom(FDisplay, name, False), 0, 1024, False, type,
                           &actual, &format, &items, &after, &data) != Success ||
        !data)
      return std::nullopt;
    std::string value(reinterpret_cast<char*>(data), format == 32 ? items * sizeof(long) : items);
    XFree(data);
    return value;
  }

  pid_t Pid(Window window) {
    auto value = Property(window, "_NET_WM_PID", XA_CARDINAL);
    return value && value->size() >= sizeof(long)
               ? static_cast<pid_t>(*reinterpret_cast<const long*>(value->data()))
               : -1;
  }

  std::string Title(Window window) {
    return Property(window, "_NET_WM_NAME", XInternAtom(FDisplay, "UTF8_STRING", False)).value_or("");
  }

  Display* FDisplay;
};

// Points of the window's client area, at the controls' middles. With the
// media module the options' row stands above the files and the buttons.
struct Point {
  int x, y;
};
#ifdef MSGWAV_HAS_MEDIA
constexpr int kRow = 24;
#else
constexpr int kRow = 0;
#endif
constexpr Point kInputEdit{8 + 16 + 100, kRow + 96 + 40 + 10};
constexpr Point kOutputEdit{8 + 16 + 100, kRow + 96 + 96 + 10};
constexpr Point kConvert{8 + 84, kRow + 240 + 16};
constexpr Point kExit{192 + 84, kRow + 240 + 16};
constexpr Point kHq{16 + 40, 94 + 10};
constexpr Point kNormalize{192 + 40, 94 + 10};
constexpr Point kWavToMb17x{8 + 200, 8 + 24};  // the right column's first item

class GuiProcessTest : public ::testing::Test {
 protected:
  GuiProcessTest() : FOut(memfd_create("msgwav-gui-out", 0)) {}

  ~GuiProcessTest() override {
    if (FPid > 0 && waitpid(FPid, nullptr, WNOHANG) == 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
    close(FOut);
  }

  // Starts the program `exe` with `file` on its command line, if any; its
  // main window, once it is on the screen. Its choices are kept in the
  // test's folder, never the user's.
  Window MainWindow(const std::string& file = "", const std::string& exe = MSGWAV_GUI_EXE) {
    const std::string config = dir / "config";
    FPid = fork();
    if (FPid == 0) {
      int in = open("/dev/null", O_RDONLY);
      if (chdir(dir.path().c_str()) != 0 || dup2(in, 0) < 0 || dup2(FOut, 1) < 0) _exit(127);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      if (file.empty())
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      else
        execl(exe.c_str(), exe.c_str(), file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    Window window = 0;
    WaitFor([&] { return (window = desk.Find(FPid, kTitle)) != 0; });
    // Let the toolkit draw it and take input.
    std::this_thread::sleep_for(300ms);
    return window;
  }

  // Presses Enter in the success box once it shows; true once it has gone.
  bool AnswerInformationBox() {
    Window box = 0;
    if (!WaitFor([&] { return (box = desk.Find(FPid, "Information")) != 0; })) return false;
    std::this_thread::sleep_for(300ms);
    desk.MoveTo(box, 10, 10);
    desk.Key(XK_Return);
    return WaitFor([&] { return desk.Find(FPid, "Information") == 0; });
  }

  // The exit status, once the process has ended within a few seconds; -1 if it has not.
  int ExitStatus() {
    int status = 0;
    if (!WaitFor([&] { return waitpid(FPid, &status, WNOHANG) == FPid; })) return -1;
    FPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Types the two paths over whatever the fields hold and presses Convert.
  void TypeAndConvert(Window window, const std::string& input, const std::string& output) {
    desk.Click(window, kInputEdit.x, kInputEdit.y);
    desk.SelectAll();
    desk.Type(input);
    desk.Click(window, kOutputEdit.x, kOutputEdit.y);
    desk.SelectAll();
    desk.Type(output);
    desk.Click(window, kConvert.x, kConvert.y);
  }

  std::string Output() {
    std::string text;
    char buffer[4096];
    lseek(FOut, 0, SEEK_SET);
    for (ssize_t n; (n = read(FOut, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

  Desk desk;
  ScratchDir dir;
  int FOut = -1;
  pid_t FPid = -1;
};

struct CloseWay {
  const char* name;
  std::function<void(Desk&, Window)> act;
};

void PrintTo(const CloseWay& way, std::ostream* os) { *os << way.name; }

class CloseTest : public GuiProcessTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, TheProgramEndsWithStatusZero) {
  Window window = MainWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  GetParam().act(desk, window);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_EQ(Output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(CloseWay{"ExitClicked", [](Desk& desk, Window w) { desk.Click(w, kExit.x, kExit.y); }},
                      // From the output field, Tab passes the disabled convert button by.
                      CloseWay{"ExitPressedWithTabAndSpace",
                               [](Desk& desk, Window w) {
                                 desk.Click(w, kOutputEdit.x, kOutputEdit.y);
                                 desk.Key(XK_Tab);
                                 desk.Key(XK_space);
                               }},
                      CloseWay{"TitleBarClose", [](Desk& desk, Window w) { desk.AskToClose(w); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiProcessTest, ExitAfterAConversionLeavesItsWholeOutput) {
  dir.Write("in.wav", WavFile(1, 8000, {1000, 0, 0}));

  Window window = MainWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  desk.Click(window, kInputEdit.x, kInputEdit.y);
  desk.Type(dir / "in.wav");
  desk.Click(window, kOutputEdit.x, kOutputEdit.y);
  desk.Type(dir / "out.tr");
  desk.Click(window, kConvert.x, kConvert.y);

  ASSERT_TRUE(AnswerInformationBox()) << "no message box came and went";
  desk.Click(window, kExit.x, kExit.y);

  EXPECT_EQ(ExitStatus(), 0);
  // The engine's lines for three samples, as the command line prints them too.
  EXPECT_EQ(Output(), "Sampling rate: 8000\r\n\r\nProgress: 0%\rProgress: 1%\r\nTotal time: 0m 0s\r\n");
  EXPECT_EQ(dir.Read("out.tr"), "\x7A");
}

// "Open with" and the desktop's file managers give the file on the command
// line: the mode that reads it and both fields are set, ready to convert.
TEST_F(GuiProcessTest, ConvertsAFileGivenOnTheCommandLine) {
  dir.Write("Привет мир.mb", "\xD5\xD5");

  Window window = MainWindow(dir / "Привет мир.mb");
  ASSERT_NE(window, 0u) << "no window appeared";
  desk.Click(window, kConvert.x, kConvert.y);
  ASSERT_TRUE(AnswerInformationBox()) << "no message box came and went";
  desk.Click(window, kExit.x, kExit.y);

  EXPECT_EQ(ExitStatus(), 0);
  const std::string wav = dir.Read("Привет мир.wav");
  ASSERT_EQ(wav.size(), 44u + 4u);
  EXPECT_EQ(wav.substr(44), std::string("\x08\x00\x08\x00", 4));
}

#ifdef MSGWAV_HAS_MEDIA
// A recording that the window's WAV reader refuses converts as msgwav
// converts it by default; one that nothing reads keeps the window's words.
TEST_F(GuiProcessTest, ConvertsAnyRecordingAsTheCommandLineDoes) {
  const std::string wav = dir / "g.wav";
  dir.Write("g.wav", WavFile(2, 22050, std::vector<std::int16_t>(22050 * 2, 1200)));
  ASSERT_EQ(std::system(("sox -q '" + wav + "' '" + (dir / "g.flac") + "'").c_str()), 0);
  ASSERT_EQ(std::system(("'" MSGWAV_EXE "' -q '" + (dir / "g.flac") + "' '" + (dir / "cli.tr") + "'").c_str()), 0);

  Window window = MainWindow(dir / "g.flac");
  ASSERT_NE(window, 0u) << "no window appeared";
  desk.Click(window, kConvert.x, kConvert.y);
  ASSERT_TRUE(AnswerInformationBox()) << "no success box came and went";
  EXPECT_EQ(dir.Read("g.tr"), dir.Read("cli.tr"));
  EXPECT_EQ(dir.Read("g.tr").size(), 4000u);

  // Text is nothing that either reader takes.
  dir.Write("memo.m4a", "plain text, no recording");
  desk.Click(window, kInputEdit.x, kInputEdit.y);
  desk.SelectAll();
  desk.Type(dir / "memo.m4a");
  desk.Click(window, kOutputEdit.x, kOutputEdit.y);
  desk.SelectAll();
  desk.Type(dir / "memo.tr");
  desk.Click(window, kConvert.x, kConvert.y);
  Window box = 0;
  ASSERT_TRUE(WaitFor([&] { return (box = desk.Find(FPid, "Error")) != 0; })) << "no error box";
  std::this_thread::sleep_for(300ms);
  desk.MoveTo(box, 10, 10);
  desk.Key(XK_Return);
  desk.Click(window, kExit.x, kExit.y);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_FALSE(dir.Exists("memo.tr"));
}
#endif

#ifdef MSGWAV_HAS_MEDIA
TEST_F(GuiProcessTest, TickedOptionsGiveMsgwavsBytesAndTheNextRunKeepsThem) {
  const std::string m4a = dir / "voice.m4a";
  ASSERT_EQ(std::system(("ffmpeg -v error -f lavfi -i 'sine=frequency=440:duration=1' -ac 2 -ar 44100 '" + m4a +
                         "'").c_str()),
            0);
  for (const char* out : {"cli.tr", "cli.mb"})
    ASSERT_EQ(std::system(("'" MSGWAV_EXE "' -q --hq --normalize '" + m4a + "' '" + (dir / out) + "'").c_str()), 0);

  Window window = MainWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  desk.Click(window, kHq.x, kHq.y);
  desk.Click(window, kNormalize.x, kNormalize.y);
  TypeAndConvert(window, m4a, dir / "window.tr");
  ASSERT_TRUE(AnswerInformationBox()) << "no success box came and went";
  EXPECT_TRUE(dir.Read("window.tr") == dir.Read("cli.tr")) << "not the bytes of msgwav --hq --normalize";
  desk.Click(window, kWavToMb17x.x, kWavToMb17x.y);
  desk.Click(window, kExit.x, kExit.y);
  ASSERT_EQ(ExitStatus(), 0);

  // Nothing ticked this time: the mode and both options are the last run's.
  window = MainWindow();
  ASSERT_NE(window, 0u) << "no window appeared the second time";
  TypeAndConvert(window, m4a, dir / "window.mb");
  ASSERT_TRUE(AnswerInformationBox()) << "no success box came and went";
  EXPECT_TRUE(dir.Read("window.mb") == dir.Read("cli.mb")) << "not the bytes of msgwav --hq --normalize";
  desk.Click(window, kExit.x, kExit.y);
  EXPECT_EQ(ExitStatus(), 0);
}

// From the modes, Tab reaches the first option and Space ticks it: the next
// run finds it ticked.
TEST_F(GuiProcessTest, TabReachesTheOptionsAndSpaceTicksThem) {
  Window window = MainWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  desk.Click(window, kWavToMb17x.x, kWavToMb17x.y);
  desk.Key(XK_Tab);
  desk.Key(XK_space);
  std::this_thread::sleep_for(300ms);
  desk.Click(window, kExit.x, kExit.y);
  ASSERT_EQ(ExitStatus(), 0);
  const std::string kept = dir.Read("config/msgwav.conf");
  EXPECT_NE(kept.find("HighQuality=1"), std::string::npos) << kept;
  EXPECT_NE(kept.find("Normalize=0"), std::string::npos) << kept;
}

// The program alone in a folder of its own finds no module beside it.
TEST_F(GuiProcessTest, WithoutTheModuleTheOptionsAreAbsentAndTheWindowIsAsItWas) {
  Window window = MainWindow();
  ASSERT_NE(window, 0u) << "no window appeared";
  const int withOptions = desk.Height(window);
  desk.Click(window, kExit.x, kExit.y);
  ASSERT_EQ(ExitStatus(), 0);

  fs::create_directories(dir / "bin");
  const std::string alone = dir / "bin/msgwav-gui";
  fs::copy_file(MSGWAV_GUI_EXE, alone);
  dir.Write("in.wav", WavFile(1, 8000, {1000, 0, 0}));
  window = MainWindow("", alone);
  ASSERT_NE(window, 0u) << "no window appeared without the module";
  EXPECT_EQ(desk.Height(window) + kRow, withOptions);
  // Where the box would be, the mode group's frame: a click changes nothing.
  desk.Click(window, kHq.x, kHq.y);
  desk.Click(window, kInputEdit.x, kInputEdit.y - kRow);
  desk.Type(dir / "in.wav");
  desk.Click(window, kOutputEdit.x, kOutputEdit.y - kRow);
  desk.Type(dir / "out.tr");
  desk.Click(window, kConvert.x, kConvert.y - kRow);
  ASSERT_TRUE(AnswerInformationBox()) << "no success box came and went";
  EXPECT_EQ(dir.Read("out.tr"), "\x7A");
  desk.Click(window, kExit.x, kExit.y - kRow);
  EXPECT_EQ(ExitStatus(), 0);
}
#endif

}  // namespace
