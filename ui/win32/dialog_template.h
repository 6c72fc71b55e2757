// A dialog box's template made in memory (DLGTEMPLATEEX), for a box whose
// controls are placed when it opens.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

class DialogTemplate {
 public:
  DialogTemplate(DWORD style, std::wstring_view title, std::wstring_view fontFace, WORD fontPoints);

  // `windowClass`: a predefined class's atom (0x0080 button, 0x0082 static).
  void AddControl(WORD windowClass, DWORD style, int id, std::wstring_view text);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FWords.data()); }

 private:
  void Word(WORD value) { FWords.push_back(value); }
  void Dword(DWORD value);
  void String(std::wstring_view text);
  void AlignToDword();

  std::vector<WORD> FWords;
};
