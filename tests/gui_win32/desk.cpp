/*
 * Finds windows by polling the desktop's top-level windows, and reads and drives them with window
 * messages. Text, Checked and Type send their messages, so they return once the window's thread
 * has answered. Click only posts and Keys only queues input, so both can return before anything
 * has happened, and the caller has to wait for the effect, as with WaitUntil or WaitForWindow.
 */
#include "desk.h"

#include "utf8_files.h"

namespace desk {

namespace {

struct Search {
  DWORD pid;
  const wchar_t* className;
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // The title comes last because Text sends messages to the window: short-circuiting keeps them to
  // visible windows of the right process and class, so a busy window elsewhere cannot hold up the
  // search.
  if (pid == search.pid && IsWindowVisible(window) && ClassName(window) == search.className &&
      Widen(Text(window)) == search.title) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

}  // namespace

HWND WaitForWindow(const wchar_t* className, const std::string& title, DWORD pid) {
  Search search{pid, className, Widen(title)};
  WaitUntil([&] {
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

bool WaitUntilGone(HWND window) {
  return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

// WM_GETTEXT, as GetWindowTextW reads no control of another process.
std::string Text(HWND window) {
  // The length leaves out the terminating null, hence the extra place: "Yes" gets a buffer of 4,
  // and the count WM_GETTEXT returns cuts it back to 3.
  std::wstring text(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
  text.resize(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  return Narrow(text);
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::vector<HWND> Children(HWND parent, const wchar_t* className) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassName(child) == className) children.push_back(child);
  return children;
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

HWND Focus(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Posted, not sent: if the click opens a modal box, a sent message would not return until that box
// closed, and the caller could never answer it.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void Type(HWND edit, const std::string& text) {
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void Keys(std::initializer_list<WORD> keys, bool alt) {
  std::vector<INPUT> inputs;
  if (alt) inputs.push_back(KeyInput(VK_MENU, false));
  for (WORD key : keys) {
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
  }
  if (alt) inputs.push_back(KeyInput(VK_MENU, true));
  // A single call keeps other input from coming between these keys.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace desk
