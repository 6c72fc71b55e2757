/*
 * Wraps the standard Windows controls. Each Create turns the common arguments into native ones
 * through Native, adding a window class and style, and hands them to Wnd::Create. Where a class
 * has a callback, its OnCommand picks out one notification code and calls it if set. TooltipCtrl
 * stands apart: one tooltip window serves the controls registered with it.
 */
#include "ctrls.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "utf8_files.h"

namespace {

CreateControlArgs Native(const ControlArgs& args, const wchar_t* className, DWORD style) {
  return {.parent = args.parent,
          .className = className,
          .style = style | (args.startsGroup ? WS_GROUP : 0),
          .bounds = args.bounds,
          .id = args.id,
          .text = args.text,
          .font = args.font};
}

}  // namespace

void ButtonCtrl::Create(const ControlArgs& args, bool isDefault) {
  Wnd::Create(Native(args, WC_BUTTONW, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)));
}

void ButtonCtrl::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

void EditCtrl::Create(const ControlArgs& args) {
  CreateControlArgs native = Native(args, WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL);
  native.exStyle = WS_EX_CLIENTEDGE;
  Wnd::Create(native);
}

void EditCtrl::OnCommand(WORD code) {
  // Windows sends EN_CHANGE for text set by the program too, not just for typing.
  if (code == EN_CHANGE && onChange) onChange();
}

void StaticCtrl::Create(const ControlArgs& args) { Wnd::Create(Native(args, WC_STATICW, SS_LEFTNOWORDWRAP)); }

SIZE StaticCtrl::TextSize(std::string_view text) const { return MeasureStaticText(Handle(), Widen(text)); }

void GroupBoxCtrl::Create(const ControlArgs& args) { Wnd::Create(Native(args, WC_BUTTONW, BS_GROUPBOX)); }

void RadioButtonCtrl::Create(const ControlArgs& args) {
  // Only the item that starts the group begins as a tab stop, so Tab enters the group once and the
  // arrow keys move within it.
  Wnd::Create(Native(args, WC_BUTTONW, BS_AUTORADIOBUTTON | (args.startsGroup ? WS_TABSTOP : 0)));
}

void RadioButtonCtrl::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

bool RadioButtonCtrl::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButtonCtrl::SetChecked(bool checked) {
  // Unlike a user's click, BM_SETCHECK leaves the group's other buttons as they are and sends no
  // BN_CLICKED.
  if (Checked() != checked) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBoxCtrl::Create(const ControlArgs& args) {
  Wnd::Create(Native(args, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP));
}

void CheckBoxCtrl::OnCommand(WORD code) {
  // The automatic style has toggled the box before BN_CLICKED arrives, so onClick reads the new
  // state from Checked().
  if (code == BN_CLICKED && onClick) onClick();
}

bool CheckBoxCtrl::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBoxCtrl::SetChecked(bool checked) {
  if (Checked() != checked) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TooltipCtrl::~TooltipCtrl() {
  // Windows destroys an owned tooltip along with its form; Forget must then have cleared the
  // handle, or a stale one is used here.
  if (FHandle) DestroyWindow(FHandle);
}

void TooltipCtrl::SetHint(HWND form, HWND control, std::string_view hint, int maxWidth) {
  if (!FHandle) {
    FHandle = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!FHandle) return;
  }
  // A long hint breaks into lines rather than running across the screen.
  SendMessageW(FHandle, TTM_SETMAXTIPWIDTH, 0, maxWidth);
  std::wstring text = Widen(hint);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The control's window handle serves as the tool's id, and the tooltip subclasses the control to
  // see its mouse messages, so the form relays none.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  // The tooltip keeps its own copy of the text.
  const bool known = std::find(FTools.begin(), FTools.end(), control) != FTools.end();
  SendMessageW(FHandle, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (!known) FTools.push_back(control);
}
