/*
 * Holds the state of the controls and reports its changes. A setter stores the new value, then
 * Changed() tells the peer, if there is one, and only then does an event such as OnChange or
 * OnClick run, so a handler already sees the new state. Most setters return early when the value
 * is the same, which also ends loops of handlers that set each other's controls. Parent and child
 * point at each other, and SetParent alone keeps both sides in step.
 */
#include "controls.h"

#include <algorithm>
#include <utility>

TControl::~TControl() {
  // The peer hears of it while the parent is still set, but the derived parts of the control are
  // already destroyed.
  if (FPeer) FPeer->ControlDestroyed();
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (FParent) std::erase(FParent->FControls, this);
  FParent = parent;
  if (FParent) FParent->FControls.push_back(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Changed();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Changed();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  Changed();
}

void TControl::SetHint(std::string_view hint) {
  if (hint == FHint) return;
  FHint = hint;
  Changed();
}

void TControl::SetText(std::string_view text) {
  if (text == FText) return;
  FText = text;
  Changed();
  TextChanged();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::Changed() {
  if (FPeer) FPeer->StateChanged();
}

// Each SetParent(nullptr) removes the child from FControls, which is what ends the loop.
TWinControl::~TWinControl() {
  // Children owned elsewhere must not point back at a freed parent.
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
}

std::vector<TControl*> TWinControl::ControlsInTabOrder() const {
  auto tabOrder = [](const TControl* control) {
    auto* win = dynamic_cast<const TWinControl*>(control);
    return win ? win->TabOrder() : -1;
  };
  // Sorts a copy, so Controls() keeps its order. A label counts as -1, so a label, an edit with 1
  // and a button with 0 come out as label, button, edit.
  std::vector<TControl*> children = FControls;
  std::stable_sort(children.begin(), children.end(),
                   [&](const TControl* a, const TControl* b) { return tabOrder(a) < tabOrder(b); });
  return children;
}

void TEdit::TextChanged() {
  if (OnChange) OnChange(this);
}

void TButton::SetDefault(bool isDefault) {
  if (isDefault == FDefault) return;
  FDefault = isDefault;
  Changed();
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == FChecked) return;
  FChecked = checked;
  Changed();
  Click();
}

void TRadioGroup::SetItems(std::vector<std::string> items) {
  FItems = std::move(items);
  Changed();
}

void TRadioGroup::SetColumns(int columns) {
  // Never below 1, because Rows() divides by it.
  FColumns = std::max(columns, 1);
  Changed();
}

int TRadioGroup::Rows() const {
  // Rounds up: 4 items in 3 columns give (4 + 2) / 3 = 2 rows. Without items the result is still
  // 1.
  return std::max(1, (static_cast<int>(FItems.size()) + FColumns - 1) / FColumns);
}

void TRadioGroup::SetItemIndex(int index) {
  // An index out of range clears the selection: with 4 items, 4 becomes -1.
  if (index < -1 || index >= static_cast<int>(FItems.size())) index = -1;
  if (index == FItemIndex) return;
  FItemIndex = index;
  Changed();
  Click();
}
