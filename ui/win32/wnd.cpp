/*
 * Ties an object to a native child window both ways: the object holds the handle, and a property
 * on the window holds the object's address, so code that has only an HWND can get back to it.
 * Create must run before the other methods have a window to work on. The setters compare with what
 * the window itself reports, since no copy of its state is kept here. Text measurement turns a
 * static control's style into DrawTextW flags and measures with the control's own font.
 */
#include "wnd.h"

#include "utf8_files.h"

namespace {
constexpr const wchar_t* kWndProperty = L"msgwav.Wnd";
}

Wnd::~Wnd() {
  if (!FHandle) return;
  // Unlinked first, so that messages sent during DestroyWindow no longer find this half-destroyed
  // object through FromHandle.
  RemovePropW(FHandle, kWndProperty);
  DestroyWindow(FHandle);
}

Wnd* Wnd::FromHandle(HWND hwnd) { return hwnd ? static_cast<Wnd*>(GetPropW(hwnd, kWndProperty)) : nullptr; }

void Wnd::Create(const CreateControlArgs& args) {
  const RECT& r = args.bounds;
  FHandle = CreateWindowExW(
      args.exStyle, args.className, Widen(args.text).c_str(), args.style | WS_CHILD | WS_VISIBLE, r.left,
      r.top, r.right - r.left, r.bottom - r.top, args.parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleW(nullptr), nullptr);
  // Messages sent while CreateWindowExW runs come before this link, so FromHandle gives nullptr
  // for them.
  SetPropW(FHandle, kWndProperty, this);
  SetFont(args.font);
}

std::string Wnd::Text() const { return Narrow(WideText()); }

std::wstring Wnd::WideText() const {
  // The extra character is room for the terminator: "abc" needs 4, GetWindowTextW returns 3, and
  // the resize cuts to that.
  std::wstring text(GetWindowTextLengthW(FHandle) + 1, L'\0');
  text.resize(GetWindowTextW(FHandle, text.data(), static_cast<int>(text.size())));
  return text;
}

void Wnd::SetText(std::string_view text) {
  if (Text() != text) SetWindowTextW(FHandle, Widen(text).c_str());
}

void Wnd::SetBounds(const RECT& bounds) {
  RECT now;
  GetWindowRect(FHandle, &now);
  // Converts both corners from screen to parent client coordinates, the ones `bounds` uses.
  MapWindowPoints(HWND_DESKTOP, GetParent(FHandle), reinterpret_cast<POINT*>(&now), 2);
  if (EqualRect(&now, &bounds)) return;
  SetWindowPos(FHandle, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Wnd::SetFont(HFONT font) {
  if (reinterpret_cast<HFONT>(SendMessageW(FHandle, WM_GETFONT, 0, 0)) != font)
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Wnd::SetEnabled(bool enabled) {
  // Negating both sides compares truth values, as a BOOL may be any nonzero number.
  if (!IsWindowEnabled(FHandle) != !enabled) EnableWindow(FHandle, enabled);
}

// Its own style, not IsWindowVisible: a control on a form not shown yet is
// not visible either way.
void Wnd::SetVisible(bool visible) {
  const bool shown = (GetWindowLongW(FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != visible) ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
}

namespace {

// How a static control of `style` draws its text: DrawTextW's format, as the
// system's static class derives it.
UINT StaticTextFormat(DWORD style) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
      format = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
      break;
    case SS_CENTER:
      format = DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format = DT_RIGHT | DT_EXPANDTABS | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
      // Returns at once, so SS_CENTERIMAGE and SS_EDITCONTROL add nothing here.
      return DT_LEFT | DT_SINGLELINE | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    case SS_LEFTNOWORDWRAP:
      format = DT_LEFT | DT_EXPANDTABS;
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
  if (style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
  return format;
}

SIZE Measure(HDC dc, std::wstring_view text, UINT format, int width) {
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | format);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

SIZE MeasureStaticText(HWND control, std::wstring_view text, int maxWidth) {
  const UINT format = StaticTextFormat(static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size = Measure(dc, text, format, maxWidth);
  // Lines are broken again when the text is drawn, in a rectangle exactly as
  // wide as the widest line measured; where they would break otherwise, the
  // rectangle is widened until they don't.
  if (format & DT_WORDBREAK) {
    // Growth stops at eight pixels: 100 by 32 that remeasures 48 high becomes 101, then 102, at
    // most 108, with the height kept at 32.
    for (int widened = 0; widened < 8 && Measure(dc, text, format, size.cx).cy > size.cy; ++widened) ++size.cx;
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}
