#include "dialog_template.h"

namespace {
constexpr std::size_t kCountWord = 8;  // cDlgItems, after dlgVer, signature, helpID, exStyle and style
}

DialogTemplate::DialogTemplate(DWORD style, std::wstring_view title, std::wstring_view fontFace,
                               WORD fontPoints) {
  Word(1);       // dlgVer
  Word(0xFFFF);  // signature: the extended form
  Dword(0);      // helpID
  Dword(0);      // exStyle
  Dword(style | DS_SETFONT);
  Word(0);                              // cDlgItems, counted by AddControl
  for (int i = 0; i < 4; ++i) Word(0);  // x, y, cx, cy: placed when the box opens
  Word(0);                              // no menu
  Word(0);                              // the dialog box class
  String(title);
  Word(fontPoints);
  Word(FW_NORMAL);
  Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
  String(fontFace);
}

void DialogTemplate::AddControl(WORD windowClass, DWORD style, int id, std::wstring_view text) {
  AlignToDword();
  Dword(0);  // helpID
  Dword(0);  // exStyle
  Dword(style | WS_CHILD | WS_VISIBLE);
  for (int i = 0; i < 4; ++i) Word(0);  // x, y, cx, cy
  Dword(static_cast<DWORD>(id));
  Word(0xFFFF);
  Word(windowClass);
  String(text);
  Word(0);  // no creation data
  ++FWords[kCountWord];
}

void DialogTemplate::Dword(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

void DialogTemplate::String(std::wstring_view text) {
  FWords.insert(FWords.end(), text.begin(), text.end());
  Word(0);
}

void DialogTemplate::AlignToDword() {
  if (FWords.size() % 2) Word(0);
}
