/*
 * Checks how controls look on the screen in two ways. TextOverflow measures a control's text in
 * its own font and compares the result with the room its kind leaves for text, giving a
 * description of the problem or an empty string if the text fits. ShowsWhatItDraws compares the
 * pixels now shown with a fresh drawing of the same control, so it notices a control whose picture
 * is out of date.
 */
#include "text_fit.h"

#include <commctrl.h>

#include <algorithm>

#include "desk.h"
#include "utf8_files.h"

namespace desk {

namespace {

// The format the system's classes draw a text with, read off the style as
// their documentation gives it.
UINT DrawFormat(HWND control) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  if (ClassName(control) == WC_STATICW) {
    UINT format = DT_EXPANDTABS;
    // Only a left-aligned static is measured with line breaks, so its text may grow in height;
    // text in the other styles has to fit in width.
    if ((style & SS_TYPEMASK) == SS_LEFT) format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
    return format;
  }
  return DT_SINGLELINE;  // buttons, radio buttons and group boxes
}

// DT_CALCRECT makes DrawTextW extend the rectangle instead of drawing. The width limits the text
// only where the format breaks lines; a single line grows past it, which is how the caller sees an
// overflow.
SIZE Needed(HWND control, UINT format, int width) {
  const std::wstring text = Widen(Text(control));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | format);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {r.right - r.left, r.bottom - r.top};
}

std::string Describe(SIZE needed, int width, int height) {
  return "needs " + std::to_string(needed.cx) + "x" + std::to_string(needed.cy) + ", has " + std::to_string(width) +
         "x" + std::to_string(height);
}

RECT ScreenRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

}  // namespace

std::string TextOverflow(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  const UINT dpi = GetDpiForWindow(control);
  // Where lines break at the width, a text that does not fit takes more of them.
  const SIZE needed = Needed(control, DrawFormat(control), client.right);
  int width = client.right;
  int height = client.bottom;
  const DWORD type = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)) & BS_TYPEMASK;
  const bool button = ClassName(control) == WC_BUTTONW;
  if (button && (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON || type == BS_AUTOCHECKBOX ||
                 type == BS_CHECKBOX)) {
    // Sizes at 96 DPI, scaled to the control's: 17 pixels become 34 at 192 DPI, so a client width
    // of 100 leaves 66 for the text.
    width -= MulDiv(13 + 4, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);  // the circle or box and its gap
  } else if (button && type == BS_GROUPBOX) {
    width -= MulDiv(2 * 8, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);  // the frame on both sides
    // The caption stands on the frame's top line, where nothing else may be.
    const RECT own = ScreenRect(control);
    const int left = own.left + MulDiv(7, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    // Screen coordinates, so that siblings can be compared directly. Only the caption's strip is
    // tested, not the whole box, since the controls standing inside the frame are siblings too and
    // overlap the box by design.
    const RECT caption{left, own.top, left + needed.cx + 2, own.top + needed.cy};
    for (HWND sibling = GetWindow(GetParent(control), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      RECT overlap;
      const RECT other = ScreenRect(sibling);
      if (sibling != control && IsWindowVisible(sibling) && IntersectRect(&overlap, &caption, &other))
        return "the caption \"" + Text(control) + "\" is covered by \"" + Text(sibling) + "\"";
    }
  }
  if (needed.cx > width || needed.cy > height)
    return "\"" + Text(control) + "\" " + Describe(needed, width, height);
  return {};
}

bool ShowsWhatItDraws(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  const int width = client.right;
  const int height = client.bottom;
  // An empty client area has no pixels to differ, and no bitmap could be made for it.
  if (width <= 0 || height <= 0) return true;
  HDC screen = GetDC(control);
  HDC shown = CreateCompatibleDC(screen);
  HDC fresh = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // The negative height stores rows from the top down. At 32 bits a pixel the rows need no
  // padding, so a 10x5 control takes exactly 200 bytes and the two bitmaps can be compared as one
  // block.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* shownBits = nullptr;
  void* freshBits = nullptr;
  HBITMAP shownMap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &shownBits, nullptr, 0);
  HBITMAP freshMap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &freshBits, nullptr, 0);
  HGDIOBJ oldShown = SelectObject(shown, shownMap);
  HGDIOBJ oldFresh = SelectObject(fresh, freshMap);
  BitBlt(shown, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // The control draws into this DC, whose handle is valid only in the process that made it, so the
  // control must belong to this process. PRF_ERASEBKGND adds the background, which the copy from
  // the screen contains as well.
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(fresh), PRF_CLIENT | PRF_ERASEBKGND);
  // GDI may batch its drawing; it must be finished before the bits are read directly through the
  // pointers.
  GdiFlush();
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  const bool same = std::equal(static_cast<const char*>(shownBits), static_cast<const char*>(shownBits) + bytes,
                               static_cast<const char*>(freshBits));
  // A bitmap cannot be deleted while it is selected into a DC, so the old ones go back first.
  SelectObject(shown, oldShown);
  SelectObject(fresh, oldFresh);
  DeleteObject(shownMap);
  DeleteObject(freshMap);
  DeleteDC(shown);
  DeleteDC(fresh);
  ReleaseDC(control, screen);
  return same;
}

}  // namespace desk
