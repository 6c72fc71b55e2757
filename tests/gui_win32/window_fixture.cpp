/*
 * Starts each test with cleared settings and a shown form, then runs the form's loop on the test's
 * thread while a second thread plays the user and finally posts the close that ends the loop.
 */
#include "window_fixture.h"

#include <thread>

#include "media_client.h"
#include "utf8_files.h"

const char* const kItems[4] = {"WAV > TR62XX", "TR62XX > WAV", "WAV > MB17X", "MB17X > WAV"};

void ForgetSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

int OptionsRow() { return MediaModuleLoads() ? 24 : 0; }

Win32WindowTest::Win32WindowTest() {
  ForgetSettings();
  app.CreateForm(form);
  form->Show();
  window = Win32HandleOf(*form);
  dpi = GetDpiForWindow(window);
}

HWND Win32WindowTest::Item(int index) const {
  return FindWindowExW(window, nullptr, L"Button", Widen(kItems[index]).c_str());
}

RECT Win32WindowTest::Bounds(HWND control) const {
  RECT r;
  GetWindowRect(control, &r);
  // Treats the rectangle as two corner points, from screen to client coordinates.
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Win32WindowTest::RunWhile(const std::function<void()>& user) {
  std::thread hands([&] {
    user();
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  app.Run();
  hands.join();
}
