// The user at the Windows desktop: finds windows, reads them, clicks, types
// and presses keys, all through the Windows API and from a thread other than
// the window's, whose message loop must be running meanwhile.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace desk {

// The class of dialog boxes: the file dialogs' and the message boxes'.
inline constexpr const wchar_t* kDialogClass = L"#32770";

// A visible top-level window of process `pid` with this class and title,
// once one is there; nullptr if none comes within a few seconds.
HWND WaitForWindow(const wchar_t* className, const std::string& title, DWORD pid = GetCurrentProcessId());
// True once `window` is gone, within a few seconds.
bool WaitUntilGone(HWND window);
// True once `done` holds, within a few seconds.
template <class Done>
bool WaitUntil(Done done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

std::string Text(HWND window);
std::wstring ClassName(HWND window);
// The children of `parent` of this class, in the order the dialog manager
// goes through them.
std::vector<HWND> Children(HWND parent, const wchar_t* className);
bool Checked(HWND button);
// The window that has the keyboard focus in the thread of `window`.
HWND Focus(HWND window);

// What a click of the mouse on a button does.
void Click(HWND button);
// Replaces an edit's text, as typing over it does.
void Type(HWND edit, const std::string& text);
// Presses and releases each key in turn; with `alt`, while Alt is held.
void Keys(std::initializer_list<WORD> keys, bool alt = false);

}  // namespace desk
