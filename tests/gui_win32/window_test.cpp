// The main window as native Win32 controls on a real (virtual) display,
// read back and driven through the Windows API.
#include <gtest/gtest.h>
#include <windows.h>
// DROPFILES, after windows.h
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "desk.h"
#include "text_fit.h"
#include "utf8_files.h"
#include "window_fixture.h"

namespace {

struct LayoutRow {
  const char* name;
  const wchar_t* className;
  DWORD style;                   // the kind of control, and whether Tab stops at it
  int left, top, width, height;  // at 96 dpi, on the window; width -1: sized to the text
  const char* text;
  bool enabled;
};

TEST_F(Win32WindowTest, EachControlStandsAsTheLayoutSays) {
  EXPECT_EQ(desk::ClassName(window), L"MsgwavForm");
  EXPECT_EQ(desk::Text(window), kFormTitle);
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, Scale(246));
  EXPECT_EQ(outer.top, Scale(168));
  EXPECT_EQ(outer.right - outer.left, Scale(378));
  const int row = OptionsRow();
  EXPECT_EQ(outer.bottom - outer.top, Scale(316 + row));
  constexpr DWORD kFrame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & kFrame, kFrame);

  // GroupBox1's children at its place, 8 and 96, plus their own; below the
  // options' row, where there is one.
  const int files = 96 + row;
  std::vector<LayoutRow> rows = {
      {"rg_Mode", L"Button", BS_GROUPBOX, 8, 8, 353, 81, "Конверсия", true},
      {"GroupBox1", L"Button", BS_GROUPBOX, 8, files, 353, 137, "Файлы", true},
      {"lbl_Infile", L"Static", SS_LEFTNOWORDWRAP, 8 + 16, files + 16, -1, 13, "Исходный файл WAV:", true},
      {"lbl_Outfile", L"Static", SS_LEFTNOWORDWRAP, 8 + 16, files + 72, -1, 13, "Конвертированный файл для TR62XX:",
       true},
      {"btn_Infile", L"Button", BS_PUSHBUTTON | WS_TABSTOP, 8 + 248, files + 38, 89, 25, "Обзор...", true},
      {"btn_Outfile", L"Button", BS_PUSHBUTTON | WS_TABSTOP, 8 + 248, files + 94, 89, 25, "Обзор...", true},
      {"edt_Infile", L"Edit", WS_TABSTOP, 8 + 16, files + 40, 217, 21, "", true},
      {"edt_Outfile", L"Edit", WS_TABSTOP, 8 + 16, files + 96, 217, 21, "", true},
      {"btn_Convert", L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 240 + row, 169, 33, "Преобразовать", false},
      {"btn_Exit", L"Button", BS_PUSHBUTTON | WS_TABSTOP, 192, 240 + row, 169, 33, "Выход", true},
  };
  if (row) {
    rows.push_back({"chk_Hq", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 94, 168, 20, "Высокое качество", true});
    rows.push_back(
        {"chk_Normalize", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 192, 94, 169, 20, "Выровнять громкость", true});
  } else {
    for (TControl* hidden : {static_cast<TControl*>(form->chk_Hq), static_cast<TControl*>(form->chk_Normalize)})
      EXPECT_EQ(GetWindowLongW(Handle(hidden), GWL_STYLE) & WS_VISIBLE, 0) << hidden->Name();
  }
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* control = dynamic_cast<TControl*>(form->FindComponent(row.name));
    ASSERT_NE(control, nullptr);
    HWND native = Handle(control);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(GetParent(native), window);
    EXPECT_EQ(desk::ClassName(native), row.className);
    const DWORD style = GetWindowLongW(native, GWL_STYLE);
    const DWORD kind = row.className == std::wstring(L"Static") ? SS_TYPEMASK : BS_TYPEMASK;
    EXPECT_EQ(style & kind, row.style & kind);
    EXPECT_EQ(style & WS_TABSTOP, row.style & WS_TABSTOP);
    EXPECT_EQ(desk::Text(native), row.text);
    EXPECT_EQ(IsWindowEnabled(native) != FALSE, row.enabled);

    const RECT r = Bounds(native);
    EXPECT_EQ(r.left, Scale(row.left));
    EXPECT_EQ(r.top, Scale(row.top));
    if (row.width >= 0) {
      EXPECT_EQ(r.right, Scale(row.left + row.width));
      EXPECT_EQ(r.bottom, Scale(row.top + row.height));
    } else {  // sized to its text, in the font it is drawn in
      HDC dc = GetDC(native);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(native, WM_GETFONT, 0, 0)));
      SIZE text;
      const std::wstring caption = Widen(row.text);
      GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
      SelectObject(dc, old);
      ReleaseDC(native, dc);
      EXPECT_EQ(r.right - r.left, text.cx);
      EXPECT_EQ(r.bottom - r.top, text.cy);
    }
  }
  EXPECT_EQ(SendMessageW(window, DM_GETDEFID, 0, 0),
            MAKELRESULT(GetDlgCtrlID(Handle(form->btn_Convert)), DC_HASDEFID));
}

TEST_F(Win32WindowTest, TheModesAreRadioButtonsInTwoColumnsFilledColumnByColumn) {
  const RECT box = Bounds(Handle(form->rg_Mode));
  RECT items[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kItems[i]);
    HWND item = Item(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    // Only the first starts the group, and Tab stops at the selected one.
    EXPECT_EQ((GetWindowLongW(item, GWL_STYLE) & WS_GROUP) != 0, i == 0);
    EXPECT_EQ((GetWindowLongW(item, GWL_STYLE) & WS_TABSTOP) != 0, i == 0);
    EXPECT_EQ(desk::Checked(item), i == 0);
    items[i] = Bounds(item);
    EXPECT_GT(items[i].left, box.left);
    EXPECT_GT(items[i].top, box.top);
    EXPECT_LT(items[i].right, box.right);
    EXPECT_LT(items[i].bottom, box.bottom);
  }
  EXPECT_EQ(items[0].left, items[1].left);
  EXPECT_EQ(items[2].left, items[3].left);
  EXPECT_GE(items[2].left, items[0].right);
  EXPECT_EQ(items[0].top, items[2].top);
  EXPECT_EQ(items[1].top, items[3].top);
  EXPECT_GE(items[1].top, items[0].bottom);
}

TEST_F(Win32WindowTest, TheFontIsTheLayoutsAndDrawsEveryLetterShown) {
  const std::vector<TControl*> controls = {form->rg_Mode, form->GroupBox1, form->lbl_Infile, form->edt_Infile,
                                           form->btn_Convert};
  for (TControl* control : controls) {
    SCOPED_TRACE(control->Name());
    HWND native = Handle(control);
    auto font = reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW log{};
    GetObjectW(font, sizeof log, &log);
    EXPECT_EQ(log.lfHeight, -Scale(11));
    // "MS Sans Serif" where it has the letters; where it is a Western bitmap
    // font, the dialog boxes' face, Microsoft Sans Serif on Windows.
    const std::wstring face = log.lfFaceName;
    EXPECT_TRUE(face == L"MS Sans Serif" || face == L"MS Shell Dlg") << Narrow(face);

    const std::wstring text = Widen(control == form->edt_Infile ? "Привет мир.wav" : control->Text());
    HDC dc = GetDC(native);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(native, dc);
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_NE(glyphs[i], 0xFFFF) << "letter " << i;
  }
}

TEST_F(Win32WindowTest, EveryTextFitsItsControlInEveryMode) {
  for (int item : {0, 1, 2, 3}) {
    SCOPED_TRACE(kItems[item]);
    form->rg_Mode->SetItemIndex(item);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      EXPECT_EQ(desk::TextOverflow(child), "");
  }
}

TEST_F(Win32WindowTest, TabVisitsTheControlsInTheLayoutsOrderPassingDisabledOnes) {
  auto tabOrder = [&] {
    std::vector<HWND> order;
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    for (HWND at = first; at && (order.empty() || at != first); at = GetNextDlgTabItem(window, at, FALSE))
      order.push_back(at);
    return order;
  };
  // The options, where the window has them, after the modes; off a device
  // they are disabled and passed by.
  std::vector<HWND> options;
  if (OptionsRow()) options = {Handle(form->chk_Hq), Handle(form->chk_Normalize)};
  std::vector<HWND> expected = {Item(0)};
  expected.insert(expected.end(), options.begin(), options.end());
  expected.insert(expected.end(), {Handle(form->btn_Infile), Handle(form->btn_Outfile), Handle(form->edt_Infile),
                                   Handle(form->edt_Outfile), Handle(form->btn_Exit)});
  EXPECT_EQ(tabOrder(), expected);
  form->rg_Mode->SetItemIndex(3);  // Tab enters the group at the selected item
  form->edt_Infile->SetText("a");
  form->edt_Outfile->SetText("b");
  EXPECT_EQ(tabOrder(), (std::vector<HWND>{Item(3), Handle(form->btn_Infile), Handle(form->btn_Outfile),
                                           Handle(form->edt_Infile), Handle(form->edt_Outfile),
                                           Handle(form->btn_Convert), Handle(form->btn_Exit)}));
}

// From the modes, Tab reaches the options, and Space ticks and clears them.
TEST_F(Win32WindowTest, TabReachesTheOptionsAndSpaceTicksThem) {
  if (!OptionsRow()) GTEST_SKIP() << "no media module here";
  RunWhile([&] {
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Item(0); }));
    desk::Keys({VK_TAB});
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Handle(form->chk_Hq); }));
    desk::Keys({VK_SPACE});
    EXPECT_TRUE(desk::WaitUntil([&] { return form->chk_Hq->Checked(); }));
    desk::Keys({VK_TAB, VK_SPACE, VK_SPACE});
    EXPECT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Handle(form->chk_Normalize); }));
    EXPECT_FALSE(form->chk_Normalize->Checked());
  });
  EXPECT_TRUE(form->chk_Hq->Checked());
}

// Fields and controls follow each other both ways.
TEST_F(Win32WindowTest, TypingEnablesConvertAndAModeEmptiesTheFields) {
  RunWhile([&] {
    desk::Type(Handle(form->edt_Infile), "a.wav");
    desk::Type(Handle(form->edt_Outfile), "a.tr");
    EXPECT_TRUE(desk::WaitUntil([&] { return IsWindowEnabled(Handle(form->btn_Convert)); }));
    desk::Click(Item(3));
    EXPECT_TRUE(desk::WaitUntil([&] { return desk::Checked(Item(3)); }));
    EXPECT_FALSE(desk::Checked(Item(0)));
    EXPECT_EQ(desk::Text(Handle(form->lbl_Infile)), "Файл для MB17X:");
    EXPECT_EQ(desk::Text(Handle(form->edt_Infile)), "");
    EXPECT_FALSE(IsWindowEnabled(Handle(form->btn_Convert)));
  });
  EXPECT_EQ(form->rg_Mode->ItemIndex(), 3);
}

TEST_F(Win32WindowTest, ArrowKeysSelectTheItemTheyMoveToAndApplyIt) {
  RunWhile([&] {
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Item(0); }));
    desk::Type(Handle(form->edt_Infile), "a.wav");
    // Down and Right go to the next item, Up and Left to the one before, round the ends.
    const std::pair<WORD, int> presses[] = {{VK_DOWN, 1},  {VK_RIGHT, 2}, {VK_DOWN, 3},
                                            {VK_RIGHT, 0}, {VK_LEFT, 3},  {VK_UP, 2}};
    for (auto [key, item] : presses) {
      SCOPED_TRACE(kItems[item]);
      desk::Keys({key});
      EXPECT_TRUE(desk::WaitUntil([&] { return desk::Checked(Item(item)); }));
      EXPECT_EQ(desk::Focus(window), Item(item));
      // Nothing of the labels' earlier captions is left on the screen.
      EXPECT_TRUE(desk::WaitUntil([&] {
        return desk::ShowsWhatItDraws(Handle(form->lbl_Infile)) && desk::ShowsWhatItDraws(Handle(form->lbl_Outfile));
      }));
    }
    EXPECT_EQ(desk::Text(Handle(form->lbl_Outfile)), "Конвертированный файл для MB17X:");
    EXPECT_EQ(desk::Text(Handle(form->edt_Infile)), "");
  });
  EXPECT_EQ(form->rg_Mode->ItemIndex(), 2);
}

// Enter presses the convert button from a field, and a button that has the
// focus instead of it.
TEST_F(Win32WindowTest, EnterPressesConvertFromAFieldAndTheFocusedButtonOnIt) {
  RunWhile([&] {
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Item(0); }));
    desk::Type(Handle(form->edt_Infile), "missing.wav");
    desk::Type(Handle(form->edt_Outfile), "out.tr");
    // Past the options, where the window has them, and the two browse buttons.
    for (int i = 0; i < (OptionsRow() ? 5 : 3); ++i) desk::Keys({VK_TAB});
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Handle(form->edt_Infile); }));
    desk::Keys({VK_RETURN});
    HWND box = desk::WaitForWindow(desk::kDialogClass, "Error");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(window));
    for (HWND child : desk::Children(box, L"Static")) EXPECT_EQ(desk::TextOverflow(child), "");
    desk::Keys({VK_RETURN});
    ASSERT_TRUE(desk::WaitUntilGone(box));
    // The focus is back in the field; past the output field and the convert
    // button, Tab reaches the exit button.
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Handle(form->edt_Infile); }));
    desk::Keys({VK_TAB, VK_TAB, VK_TAB});
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) == Handle(form->btn_Exit); }));
    desk::Keys({VK_RETURN});
    EXPECT_TRUE(desk::WaitUntilGone(window));
  });
  EXPECT_TRUE(app.Terminated());
}

struct CloseWay {
  const char* name;
  std::function<void(HWND window, HWND exit)> act;
};

void PrintTo(const CloseWay& way, std::ostream* os) { *os << way.name; }

class CloseTest : public Win32WindowTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, EndsTheLoopAndTheWindow) {
  RunWhile([&] {
    ASSERT_TRUE(desk::WaitUntil([&] { return desk::Focus(window) != nullptr; }));
    GetParam().act(window, Handle(form->btn_Exit));
    EXPECT_TRUE(desk::WaitUntilGone(window));
  });
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(IsWindow(window));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(CloseWay{"AltF4",
                               [](HWND w, HWND) {
                                 // Now and then (2 runs in 39) the first press left the
                                 // window open under Wine and Xvfb, most likely keys
                                 // lost while the window takes the X focus. A user
                                 // presses again, and so does this; a form that
                                 // ignores Alt+F4 still fails all three.
                                 desk::WaitUntil([&] { return GetForegroundWindow() == w; });
                                 for (int press = 1; press <= 3; ++press) {
                                   desk::Keys({VK_F4}, true);
                                   if (desk::WaitUntilGone(w)) break;
                                   std::fprintf(stderr, "Alt+F4 press %d left the window (foreground: %s)\n",
                                                press, GetForegroundWindow() == w ? "yes" : "no");
                                 }
                               }},
                      CloseWay{"TitleBarButton",
                               [](HWND w, HWND) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      CloseWay{"ExitButton", [](HWND, HWND exit) { desk::Click(exit); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the shell posts when files are dropped on the window.
HDROP DropOf(const std::vector<std::string>& files) {
  std::wstring names;
  for (const std::string& file : files) names += Widen(file) + L'\0';
  names += L'\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(Win32WindowTest, ADroppedFileSelectsItsModeAndBecomesTheInput) {
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  RunWhile([&] {
    PostMessageW(window, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropOf({"C:\\Запись\\Сообщение.MB", "C:\\Запись\\other.wav"})), 0);
    EXPECT_TRUE(desk::WaitUntil([&] { return desk::Checked(Item(3)); }));
    EXPECT_EQ(desk::Text(Handle(form->lbl_Infile)), "Файл для MB17X:");
    EXPECT_EQ(desk::Text(Handle(form->edt_Infile)), "C:\\Запись\\Сообщение.MB");
    EXPECT_EQ(desk::Text(Handle(form->edt_Outfile)), "C:\\Запись\\Сообщение.wav");
  });
}

}  // namespace
