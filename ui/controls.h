// The standard controls. Each keeps its own state and raises its events; a
// backend that shows it attaches a peer and is told of every change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classes.h"

class TWinControl;

// What a backend attaches to a control to mirror it on screen.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void StateChanged() = 0;
  virtual void ControlDestroyed() = 0;
};

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  void SetParent(TWinControl* parent);

  // Pixels at 96 dpi, relative to the parent's client area.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetBounds(int left, int top, int width, int height);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // A control that is not visible is not drawn and takes no focus.
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // Shown when the pointer rests on the control; empty: none.
  const std::string& Hint() const { return FHint; }
  void SetHint(std::string_view hint);

  // Caption and Text are one string under two names, as on the platform.
  const std::string& Caption() const { return FText; }
  void SetCaption(std::string_view caption) { SetText(caption); }
  const std::string& Text() const { return FText; }
  void SetText(std::string_view text);

  TNotifyEvent OnClick;
  // What a click of the user does.
  virtual void Click();

  TControlPeer* Peer() const { return FPeer; }
  void SetPeer(TControlPeer* peer) { FPeer = peer; }

 protected:
  virtual void TextChanged() {}
  void Changed();

 private:
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FEnabled = true;
  bool FVisible = true;
  std::string FText;
  std::string FHint;
  TControlPeer* FPeer = nullptr;
};

// A control that can hold others and take the focus.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  // Children, in the order they were given this parent.
  const std::vector<TControl*>& Controls() const { return FControls; }
  // Children in the order Tab visits them; those that take no focus first,
  // each group in the order it was given.
  std::vector<TControl*> ControlsInTabOrder() const;

  // Position among the siblings when Tab moves the focus; -1 for none.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int order) { FTabOrder = order; }

 private:
  friend class TControl;
  std::vector<TControl*> FControls;
  int FTabOrder = -1;
};

class TGroupBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  // Sized to its caption by whatever measures the text.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize) { FAutoSize = autoSize; }

 private:
  bool FAutoSize = true;
};

class TEdit : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Raised on every change of the text, by the user or by the program.
  TNotifyEvent OnChange;

 protected:
  void TextChanged() override;
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Pressed by Enter while enabled and no other button has the focus.
  bool Default() const { return FDefault; }
  void SetDefault(bool isDefault);

 private:
  bool FDefault = false;
};

// A box the user ticks or clears; each change raises OnClick.
class TCheckBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);

 private:
  bool FChecked = false;
};

class TRadioGroup : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::vector<std::string>& Items() const { return FItems; }
  void SetItems(std::vector<std::string> items);
  int Columns() const { return FColumns; }
  void SetColumns(int columns);
  // The items fill the columns one after the other, this many to a column.
  int Rows() const;

  // -1 when no item is selected; a change raises OnClick.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);

 private:
  std::vector<std::string> FItems;
  int FColumns = 1;
  int FItemIndex = -1;
};
