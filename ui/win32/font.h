// A form's font, made for the DPI of the monitor the form is on.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "dpi.h"

struct TFont;

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using FontPtr = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The font's face if it can draw every character of `texts`; otherwise the
// face the system gives dialog boxes, which can draw the system's languages.
// (A bitmap "MS Sans Serif" holds the letters of one code page, Western on
// most systems; "MS Shell Dlg" is its TrueType successor, Microsoft Sans
// Serif, there.)
FontPtr CreateFormFont(const TFont& font, const Dpi& dpi, std::wstring_view texts);
