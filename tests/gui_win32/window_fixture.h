// A TForm1 shown by the Win32 backend, and the loop to run it while a user
// acts on it from a thread of their own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "forms.h"
#include "mainfrm.h"
#include "win32_backend.h"

// The form's caption, as the window shows it.
inline constexpr const char* kFormTitle = "Конвертор WAV - ORVIX TR62XX/MB17X";

// Where the program keeps its choices; each test starts as a first run.
inline constexpr const wchar_t* kSettingsKey = L"Software\\msgwav";
void ForgetSettings();

// The options' row above the files and the buttons, where the media module
// loads (beside these tests it does), and otherwise none.
int OptionsRow();

class Win32WindowTest : public ::testing::Test {
 protected:
  Win32WindowTest();

  HWND Handle(const TControl* control) const { return Win32HandleOf(*control); }
  // The radio button of an item of rg_Mode.
  HWND Item(int index) const;
  int Scale(int pixels) const { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }
  // Where `control` stands on the window's client area.
  RECT Bounds(HWND control) const;

  // Runs the window's loop while `user` acts, until the window has closed;
  // if the user leaves it open, even by failing half-way, it is closed for them.
  void RunWhile(const std::function<void()>& user);

  TApplication app;
  TForm1* form = nullptr;
  HWND window = nullptr;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
};

extern const char* const kItems[4];
