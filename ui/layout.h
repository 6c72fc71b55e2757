// A form's layout as data: what a form file is to the class library. The
// base constructor of TForm builds the components from it.
#pragma once

#include <string_view>
#include <vector>

#include "dialogs.h"

enum TColor { clBtnFace, clWindowText };

struct TFontDesc {
  std::string_view name = {};
  int height = 0;  // negative: character height in pixels
  TColor color = clWindowText;
};

// "OnClick" bound to the form's published method "btn_ConvertClick".
struct TEventBinding {
  std::string_view event = {};
  std::string_view handler = {};
};

struct TComponentDesc {
  std::string_view className = {};  // "TButton", "TEdit", ...
  std::string_view name = {};
  std::string_view parent = {};  // empty: the form itself
  int left = 0, top = 0, width = 0, height = 0;
  int tabOrder = -1;
  std::string_view caption = {};  // caption, text, or a dialog's title
  bool enabled = true;
  bool visible = true;
  std::string_view hint = {};
  bool isDefault = false;
  bool autoSize = false;
  int columns = 1;
  std::vector<std::string_view> items = {};
  int itemIndex = -1;
  std::string_view defaultExt = {};
  TOpenOptions options = 0;
  std::vector<TEventBinding> events = {};
};

struct TFormDesc {
  std::string_view name = {};
  std::string_view caption = {};
  int left = 0, top = 0, width = 0, height = 0;  // outer size
  TFontDesc font = {};
  TColor color = clBtnFace;
  std::vector<TEventBinding> events = {};
  std::vector<TComponentDesc> components = {};  // parents before their children
};
