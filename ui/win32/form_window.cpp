#include "form_window.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "forms.h"
#include "utf8_files.h"
#include "wnd.h"

namespace {

// Above the ids the dialog manager gives meanings to (IDOK, IDCANCEL...).
constexpr int kFirstControlId = 100;

// The program's icon, if it has one, is its icon resource 1.
HICON ProgramIcon(int width, int height) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                       GetSystemMetrics(width), GetSystemMetrics(height), LR_DEFAULTCOLOR));
}

// Every text the form's controls show, as they stand when it is made.
std::wstring TextsOf(const TWinControl& parent) {
  std::wstring texts;
  for (const TControl* child : parent.Controls()) {
    texts += Widen(child->Text());
    if (auto* group = dynamic_cast<const TRadioGroup*>(child))
      for (const std::string& item : group->Items()) texts += Widen(item);
    if (auto* win = dynamic_cast<const TWinControl*>(child)) texts += TextsOf(*win);
  }
  return texts;
}

}  // namespace

ATOM FormWindow::WindowClass() {
  static const ATOM atom = [] {
    // DLGWINDOWEXTRA keeps DefDlgProc's state with each window.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    wc.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"MsgwavForm";
    return RegisterClassExW(&wc);
  }();
  return atom;
}

FormWindow::FormWindow(TForm& form) : FForm(&form), FTexts(TextsOf(form)) {
  FSurface.tooltip = &FTooltip;
  // WM_NCCREATE keeps the handle.
  if (!CreateWindowExW(0, MAKEINTATOM(WindowClass()), Widen(form.Caption()).c_str(), WS_OVERLAPPEDWINDOW,
                       form.Left(), form.Top(), form.Width(), form.Height(), nullptr, nullptr,
                       GetModuleHandleW(nullptr), this))
    throw std::runtime_error("the system made no window for " + form.Name());
  SetDpi(GetDpiForWindow(Handle()));
  const RECT r = FSurface.dpi.Scale(form.Left(), form.Top(), form.Width(), form.Height());
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);

  int nextId = kFirstControlId;
  Build(form, {0, 0}, nextId);
  if (TButton* button = form.DefaultButton())
    if (auto* peer = dynamic_cast<ControlPeer*>(button->Peer()))
      SendMessageW(Handle(), DM_SETDEFID, GetDlgCtrlID(peer->Handle()), 0);
  if (form.OnDropFiles) DragAcceptFiles(Handle(), TRUE);
  form.SetPeer(this);
}

FormWindow* FormWindow::FromHandle(HWND hwnd) {
  if (!hwnd || GetClassLongPtrW(hwnd, GCW_ATOM) != WindowClass()) return nullptr;
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void FormWindow::Show() {
  ShowWindow(Handle(), SW_SHOWDEFAULT);
  UpdateWindow(Handle());
}

void FormWindow::Destroy() {
  if (Handle()) DestroyWindow(Handle());  // WM_NCDESTROY forgets it all
}

void FormWindow::StateChanged() {
  if (FForm) SetWindowTextW(Handle(), Widen(FForm->Caption()).c_str());
}

void FormWindow::Build(TWinControl& parent, POINT origin, int& nextId) {
  for (TControl* child : parent.ControlsInTabOrder()) {
    if (auto peer = NewPeer(*child, FSurface, origin, nextId)) FPeers.push_back(std::move(peer));
    // A group box's children stand beside it on the form, so that their
    // notifications come here; they follow it in the tab order.
    if (auto* box = dynamic_cast<TGroupBox*>(child))
      Build(*box, {origin.x + box->Left(), origin.y + box->Top()}, nextId);
  }
}

void FormWindow::SetDpi(UINT dpi) {
  FSurface.dpi.value = dpi;
  // The old font goes once no control draws with it.
  FontPtr old = std::exchange(FFont, CreateFormFont(FForm->Font, FSurface.dpi, FTexts));
  FSurface.font = FFont.get();
  for (auto& peer : FPeers) peer->Sync();
}

void FormWindow::DropFiles(HDROP drop) {
  std::vector<std::string> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    files.push_back(Narrow(name));
  }
  DragFinish(drop);
  if (FForm) FForm->DropFiles(files);
}

void FormWindow::Forget() {
  FTooltip.Forget();  // an owned window, gone before its owner
  for (auto& peer : FPeers) peer->Release();
  if (FForm) FForm->SetPeer(nullptr);
  FForm = nullptr;
  FSurface.window = nullptr;
}

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->FSurface.window = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  FormWindow* self = FromHandle(hwnd);
  if (!self) return DefDlgProcW(hwnd, msg, wParam, lParam);
  // An exception must not unwind through the system's frames: the library
  // reports it, and the loop goes on.
  try {
    return self->OnMessage(hwnd, msg, wParam, lParam);
  } catch (const std::exception& e) {
    Application->ShowException(e);
    return 0;
  }
}

LRESULT FormWindow::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (Wnd* control = Wnd::FromHandle(reinterpret_cast<HWND>(lParam))) control->OnCommand(HIWORD(wParam));
      return 0;
    case WM_CLOSE:  // the title bar's button, Alt+F4, the system
      if (FForm) FForm->Close();
      return 0;
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_DPICHANGED: {
      SetDpi(HIWORD(wParam));
      const RECT& r = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NCDESTROY:
      Forget();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
  }
  return DefDlgProcW(hwnd, msg, wParam, lParam);
}
