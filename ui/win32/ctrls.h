// The native controls the forms are made of, one small class per kind.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "wnd.h"

// What every control is made from.
struct ControlArgs {
  HWND parent = nullptr;
  RECT bounds = {};
  int id = 0;
  std::string_view text = {};
  HFONT font = nullptr;
  bool startsGroup = true;  // WS_GROUP: the arrow keys go round a group, not out of it
};

class ButtonCtrl : public Wnd {
 public:
  std::function<void()> onClick;

  void Create(const ControlArgs& args, bool isDefault);
  void OnCommand(WORD code) override;
};

class EditCtrl : public Wnd {
 public:
  std::function<void()> onChange;

  void Create(const ControlArgs& args);
  void OnCommand(WORD code) override;
};

// A label: one line of text on the form's face, never broken into lines,
// as a label that does not wrap its words.
class StaticCtrl : public Wnd {
 public:
  void Create(const ControlArgs& args);
  // What `text` takes up drawn by this control.
  SIZE TextSize(std::string_view text) const;
};

class GroupBoxCtrl : public Wnd {
 public:
  void Create(const ControlArgs& args);
};

// One item of a radio group; the first item starts the group, the items after
// it follow without WS_GROUP, so that the arrow keys go round them.
class RadioButtonCtrl : public Wnd {
 public:
  std::function<void()> onClick;

  void Create(const ControlArgs& args);
  void OnCommand(WORD code) override;
  bool Checked() const;
  void SetChecked(bool checked);
};

// A box the user ticks or clears; Space toggles it while it has the focus.
class CheckBoxCtrl : public Wnd {
 public:
  std::function<void()> onClick;

  void Create(const ControlArgs& args);
  void OnCommand(WORD code) override;
  bool Checked() const;
  void SetChecked(bool checked);
};

// The form's one tooltip control, which shows each control's hint when the
// pointer rests on it.
class TooltipCtrl {
 public:
  TooltipCtrl() = default;
  ~TooltipCtrl();
  TooltipCtrl(const TooltipCtrl&) = delete;
  TooltipCtrl& operator=(const TooltipCtrl&) = delete;

  // Made on first use, owned by `form`.
  void SetHint(HWND form, HWND control, std::string_view hint, int maxWidth);
  HWND Handle() const { return FHandle; }
  void Forget() {
    FHandle = nullptr;
    FTools.clear();
  }

 private:
  HWND FHandle = nullptr;
  std::vector<HWND> FTools;
};
