#include "message_box.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "dpi.h"
#include "utf8_files.h"
#include "wnd.h"

namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr int kIconId = 20;
constexpr int kTextId = 21;

struct Button {
  TMsgDlgBtn kind;
  int id;  // the dialog manager's, equal to the answer's TModalResult
  const wchar_t* text;
};

// In the order they stand; the first one present is the default.
constexpr Button kButtons[] = {
    {mbYes, IDYES, L"&Yes"},
    {mbNo, IDNO, L"&No"},
    {mbOK, IDOK, L"OK"},
    {mbCancel, IDCANCEL, L"Cancel"},
};

const wchar_t* IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return IDI_WARNING;
    case mtError:
      return IDI_ERROR;
    case mtInformation:
      return IDI_INFORMATION;
    case mtConfirmation:
      return IDI_QUESTION;
    case mtCustom:
      break;
  }
  return nullptr;
}

// What a box open on the screen needs to lay itself out and answer.
struct OpenBox {
  std::wstring text;
  const wchar_t* icon;       // the system's picture; nullptr for none
  std::vector<int> buttons;  // their ids, in the order they stand
  int cancel;                // the answer of Esc and of the title bar's close button
  HICON loadedIcon = nullptr;
};

bool Has(const std::vector<int>& buttons, int id) {
  return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

// Cancel, else No, else the last button there is: OK in a box with nothing else.
int CancelAnswer(const std::vector<int>& buttons) {
  for (int id : {IDCANCEL, IDNO})
    if (Has(buttons, id)) return id;
  return buttons.back();
}

// Pixels at 96 dpi.
constexpr int kMargin = 12;
constexpr int kIconGap = 12;
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kButtonsAbove = 16;

void Place(HWND control, int x, int y, int width, int height) {
  SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centred over the owner, or on the screen without one; within the work area.
void Centre(HWND dlg, int width, int height) {
  RECT work, over;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  HWND owner = GetWindow(dlg, GW_OWNER);
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : dlg, MONITOR_DEFAULTTOPRIMARY), &monitor);
  work = monitor.rcWork;
  if (!owner || !GetWindowRect(owner, &over)) over = work;
  const int x =
      std::clamp((over.left + over.right - width) / 2, work.left, std::max(work.left, work.right - width));
  const int y =
      std::clamp((over.top + over.bottom - height) / 2, work.top, std::max(work.top, work.bottom - height));
  SetWindowPos(dlg, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the icon, the text sized to fit, and the buttons centred below them.
void Layout(HWND dlg, OpenBox& box) {
  const Dpi dpi{GetDpiForWindow(dlg)};
  const int margin = dpi.Scale(kMargin);
  int textLeft = margin;
  int iconSize = 0;
  HWND icon = GetDlgItem(dlg, kIconId);
  if (box.icon) {
    iconSize = GetSystemMetricsForDpi(SM_CXICON, dpi.value);
    // The system's icon at this size, drawn from its largest image.
    box.loadedIcon = static_cast<HICON>(LoadImageW(nullptr, box.icon, IMAGE_ICON, iconSize, iconSize, 0));
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(box.loadedIcon), 0);
    Place(icon, margin, margin, iconSize, iconSize);
    textLeft += iconSize + dpi.Scale(kIconGap);
  }
  HWND text = GetDlgItem(dlg, kTextId);
  const SIZE textSize = MeasureStaticText(text, box.text, dpi.Scale(kMaxTextWidth));
  Place(text, textLeft, margin + std::max(0, (iconSize - static_cast<int>(textSize.cy)) / 2), textSize.cx,
        textSize.cy);

  const int count = static_cast<int>(box.buttons.size());
  const int buttonWidth = dpi.Scale(kButtonWidth);
  const int buttonGap = dpi.Scale(kButtonGap);
  const int rowWidth = count * buttonWidth + (count - 1) * buttonGap;
  const int clientWidth = std::max(textLeft + static_cast<int>(textSize.cx) + margin, rowWidth + 2 * margin);
  const int buttonsTop =
      margin + std::max(iconSize, static_cast<int>(textSize.cy)) + dpi.Scale(kButtonsAbove);
  for (int i = 0; i < count; ++i)
    Place(GetDlgItem(dlg, box.buttons[i]), (clientWidth - rowWidth) / 2 + i * (buttonWidth + buttonGap),
          buttonsTop, buttonWidth, dpi.Scale(kButtonHeight));

  RECT frame{0, 0, clientWidth, buttonsTop + dpi.Scale(kButtonHeight) + margin};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(dlg, GWL_EXSTYLE)), dpi.value);
  Centre(dlg, frame.right - frame.left, frame.bottom - frame.top);
}

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lParam);
      Layout(dlg, *reinterpret_cast<OpenBox*>(lParam));
      return TRUE;  // the focus goes to the first button, the default
    case WM_COMMAND: {
      const auto& box = *reinterpret_cast<const OpenBox*>(GetWindowLongPtrW(dlg, DWLP_USER));
      const int id = LOWORD(wParam) == IDCANCEL ? box.cancel : LOWORD(wParam);
      if (Has(box.buttons, id)) EndDialog(dlg, id);
      return TRUE;
    }
  }
  return FALSE;
}

// The font the system shows messages in.
LOGFONTW MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, USER_DEFAULT_SCREEN_DPI);
  return metrics.lfMessageFont;
}

}  // namespace

TModalResult ExecuteMessageBox(HWND owner, const TMessageBox& box) {
  OpenBox open{.text = Widen(box.text), .icon = IconOf(box.type), .buttons = {}, .cancel = 0};
  for (const Button& button : kButtons)
    if (box.buttons.Contains(button.kind)) open.buttons.push_back(button.id);
  if (open.buttons.empty()) open.buttons.push_back(IDOK);
  open.cancel = CancelAnswer(open.buttons);

  const LOGFONTW font = MessageFont();
  const int points = MulDiv(std::abs(font.lfHeight), 72, USER_DEFAULT_SCREEN_DPI);
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, Widen(box.caption),
                        font.lfFaceName, static_cast<WORD>(points));
  for (const Button& button : kButtons) {
    if (!Has(open.buttons, button.id)) continue;
    const bool first = button.id == open.buttons.front();
    dialog.AddControl(kButtonClass, WS_TABSTOP | (first ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON),
                      button.id, button.text);
  }
  if (open.icon) dialog.AddControl(kStaticClass, SS_ICON, kIconId, L"");
  dialog.AddControl(kStaticClass, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kTextId, open.text);

  const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, BoxProc,
                                                 reinterpret_cast<LPARAM>(&open));
  if (open.loadedIcon) DestroyIcon(open.loadedIcon);
  return answer > 0 ? static_cast<TModalResult>(answer) : mrNone;
}
