/*
 * Keeps controls and native windows in step, in both directions. NewPeer picks the peer class,
 * whose constructor makes the native windows, and then runs the first Sync; later state changes
 * come through StateChanged to Sync, which has Apply push the state out. User input comes back
 * through the onClick and onChange callbacks, which write to the control only while Control() is
 * not null. The peers of a form read one FormSurface by reference, so the form changes the DPI or
 * font there and then calls Sync on each.
 */
#include "peers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ctrls.h"

ControlPeer::ControlPeer(TControl& control, const FormSurface& surface, POINT origin)
    : FControl(&control), FSurface(surface), FOrigin(origin) {
  control.SetPeer(this);
}

void ControlPeer::Sync() {
  // Apply can itself change the control, as a label does through FitTo; a StateChanged raised by
  // that ends here instead of recursing.
  if (!FControl || FSyncing) return;
  FSyncing = true;
  Apply(*FControl);
  FSyncing = false;
}

void ControlPeer::Release() {
  // Detaching first turns the callbacks into no-ops before the windows are let go.
  Detach();
  ForgetWindows();
}

void ControlPeer::Detach() {
  // Runs from both Release and the destructor. The second run, or one after ControlDestroyed,
  // finds null and leaves the control alone.
  if (FControl) FControl->SetPeer(nullptr);
  FControl = nullptr;
}

RECT ControlPeer::Bounds() const {
  // Parent offset and position are added at 96 dpi and scaled together: origin 10 and Left 6 give
  // 16, which is 24 pixels at 144 dpi. FControl must not be null.
  return FSurface.dpi.Scale(FOrigin.x + FControl->Left(), FOrigin.y + FControl->Top(), FControl->Width(),
                            FControl->Height());
}

void ControlPeer::FitTo(SIZE size) {
  FControl->SetBounds(FControl->Left(), FControl->Top(), FSurface.dpi.Unscale(size.cx),
                      FSurface.dpi.Unscale(size.cy));
}

namespace {

// A control shown by one native control of kind Ctrl.
template <class Ctrl>
class WndPeer : public ControlPeer {
 public:
  WndPeer(TControl& control, const FormSurface& surface, POINT origin)
      : ControlPeer(control, surface, origin) {}
  HWND Handle() const override { return FWnd.Handle(); }

 protected:
  // Only what creation needs; enabled state, visibility and hint follow with the first Apply.
  ControlArgs Args(int id) const {
    return {.parent = Surface().window,
            .bounds = Bounds(),
            .id = id,
            .text = Control()->Text(),
            .font = Surface().font};
  }
  // The place first: a static control draws a new text at once, in the
  // place it has, and a place that grows afterwards gets only its new part
  // drawn, leaving the rest as the new text looked in the old place.
  void Apply(TControl& control) override {
    FWnd.SetFont(Surface().font);
    FWnd.SetBounds(Place());
    FWnd.SetText(control.Text());
    FWnd.SetEnabled(control.Enabled());
    FWnd.SetVisible(control.Visible());
    if (!control.Hint().empty() && Surface().tooltip)
      Surface().tooltip->SetHint(Surface().window, FWnd.Handle(), control.Hint(), Surface().dpi.Scale(320));
  }
  void ForgetWindows() override { FWnd.Forget(); }
  // Where the native control goes, once its font is set.
  virtual RECT Place() { return Bounds(); }

  Ctrl FWnd;
};

class ButtonPeer : public WndPeer<ButtonCtrl> {
 public:
  ButtonPeer(TButton& button, const FormSurface& surface, POINT origin, int id)
      : WndPeer(button, surface, origin) {
    FWnd.Create(Args(id), button.Default());
    FWnd.onClick = [this] {
      if (Control()) Control()->Click();
    };
  }
};

class CheckBoxPeer : public WndPeer<CheckBoxCtrl> {
 public:
  CheckBoxPeer(TCheckBox& box, const FormSurface& surface, POINT origin, int id)
      : WndPeer(box, surface, origin), FBox(box) {
    FWnd.Create(Args(id));
    FWnd.onClick = [this] {
      // The native box's state is taken over as it stands, not toggled, so the two cannot drift
      // apart.
      if (Control()) FBox.SetChecked(FWnd.Checked());
    };
  }

 protected:
  void Apply(TControl& control) override {
    WndPeer::Apply(control);
    FWnd.SetChecked(FBox.Checked());
  }

 private:
  TCheckBox& FBox;
};

class EditPeer : public WndPeer<EditCtrl> {
 public:
  EditPeer(TEdit& edit, const FormSurface& surface, POINT origin, int id) : WndPeer(edit, surface, origin) {
    FWnd.Create(Args(id));
    FWnd.onChange = [this] {
      if (Control()) Control()->SetText(FWnd.Text());
    };
  }
};

// Needs no callback. The controls inside the box get peers of their own from FormWindow::Build.
class GroupBoxPeer : public WndPeer<GroupBoxCtrl> {
 public:
  GroupBoxPeer(TGroupBox& box, const FormSurface& surface, POINT origin, int id)
      : WndPeer(box, surface, origin) {
    FWnd.Create(Args(id));
  }
};

class LabelPeer : public WndPeer<StaticCtrl> {
 public:
  LabelPeer(TLabel& label, const FormSurface& surface, POINT origin, int id)
      : WndPeer(label, surface, origin), FLabel(label) {
    FWnd.Create(Args(id));
  }

 protected:
  // Sized to its text as drawn here: the size kept at 96 dpi, scaled back,
  // could cut it.
  RECT Place() override {
    // Measuring relies on Apply having set the font already. FitTo tells the control its new size
    // in 96-dpi units, while the window gets the measured pixels: 32 pixels at 144 dpi are 21.33
    // units, and 21 units would scale back to only 31.5.
    const RECT bounds = Bounds();
    if (!FLabel.AutoSize()) return bounds;
    const SIZE size = FWnd.TextSize(FLabel.Text());
    FitTo(size);
    return {bounds.left, bounds.top, bounds.left + size.cx, bounds.top + size.cy};
  }

 private:
  TLabel& FLabel;
};

// A frame with its items as radio buttons inside, filled column by column.
class RadioGroupPeer : public WndPeer<GroupBoxCtrl> {
 public:
  RadioGroupPeer(TRadioGroup& group, const FormSurface& surface, POINT origin, int& nextId)
      : WndPeer(group, surface, origin), FGroup(group) {
    // The frame comes before its items, because ItemBounds measures the caption on the frame's
    // window. Ids run on through the caller's counter: from 100, a group of three items uses 100
    // for the frame and 101 to 103 for the buttons, leaving 104.
    FWnd.Create(Args(nextId++));
    const int count = static_cast<int>(group.Items().size());
    for (int i = 0; i < count; ++i) {
      // Each button is allocated by itself, so the reference its callback captures stays valid
      // when the vector grows.
      auto& item = *FItems.emplace_back(std::make_unique<RadioButtonCtrl>());
      item.Create({.parent = surface.window,
                   .bounds = ItemBounds(i),
                   .id = nextId++,
                   .text = group.Items()[i],
                   .font = surface.font,
                   .startsGroup = i == 0});
      item.onClick = [this, i, &item] {
        // A notification from a button that is not checked must not move the index to it.
        if (Control() && item.Checked()) FGroup.SetItemIndex(i);
      };
    }
  }

 protected:
  void Apply(TControl& control) override {
    WndPeer::Apply(control);
    for (int i = 0; i < static_cast<int>(FItems.size()); ++i) {
      RadioButtonCtrl& item = *FItems[i];
      item.SetFont(Surface().font);
      item.SetText(FGroup.Items()[i]);
      item.SetEnabled(control.Enabled());
      item.SetBounds(ItemBounds(i));
      // At most one button matches; an index outside the items, such as -1, clears them all.
      item.SetChecked(i == FGroup.ItemIndex());
    }
  }
  void ForgetWindows() override {
    WndPeer::ForgetWindows();
    for (auto& item : FItems) item->Forget();
  }

 private:
  // Below the frame's caption, within its border, the frame's width shared
  // by the columns and its height by the rows.
  RECT ItemBounds(int index) const {
    // With a 200 by 100 box at 0,0, 96 dpi, a caption of 16 and two columns of two rows, a cell is
    // (200 - 8 - 8) / 2 = 92 wide and (100 - 4 - 16) / 2 = 40 high. Item 2 then falls in column 2
    // / 2 = 1, row 2 % 2 = 0, at 100,16. Both callers loop over items, so an empty group never
    // reaches the divisions.
    const Dpi& dpi = Surface().dpi;
    const RECT box = Bounds();
    const int columns = FGroup.Columns();
    const int rows = FGroup.Rows();
    const int left = box.left + dpi.Scale(8);
    const int top = box.top + CaptionHeight();
    const int width = (box.right - dpi.Scale(8) - left) / columns;
    const int height = (box.bottom - dpi.Scale(4) - top) / rows;
    const int x = left + index / rows * width;
    const int y = top + index % rows * height;
    return {x, y, x + width, y + height};
  }

  int CaptionHeight() const {
    HDC dc = GetDC(FWnd.Handle());
    // A DC from GetDC does not carry the control's font, so it is selected here for measuring and
    // taken out again before the release.
    HGDIOBJ old = SelectObject(dc, Surface().font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(FWnd.Handle(), dc);
    return metrics.tmHeight;
  }

  TRadioGroup& FGroup;
  std::vector<std::unique_ptr<RadioButtonCtrl>> FItems;
};

}  // namespace

std::unique_ptr<ControlPeer> NewPeer(TControl& control, const FormSurface& surface, POINT origin,
                                     int& nextId) {
  std::unique_ptr<ControlPeer> peer;
  // The first cast that fits decides, so a class derived from another one in this chain has to be
  // tested before it. The radio group takes the counter itself, since it uses several ids; an
  // unmatched control uses none.
  if (auto* group = dynamic_cast<TRadioGroup*>(&control))
    peer = std::make_unique<RadioGroupPeer>(*group, surface, origin, nextId);
  else if (auto* box = dynamic_cast<TGroupBox*>(&control))
    peer = std::make_unique<GroupBoxPeer>(*box, surface, origin, nextId++);
  else if (auto* box = dynamic_cast<TCheckBox*>(&control))
    peer = std::make_unique<CheckBoxPeer>(*box, surface, origin, nextId++);
  else if (auto* button = dynamic_cast<TButton*>(&control))
    peer = std::make_unique<ButtonPeer>(*button, surface, origin, nextId++);
  else if (auto* edit = dynamic_cast<TEdit*>(&control))
    peer = std::make_unique<EditPeer>(*edit, surface, origin, nextId++);
  else if (auto* label = dynamic_cast<TLabel*>(&control))
    peer = std::make_unique<LabelPeer>(*label, surface, origin, nextId++);
  // This cannot move into ControlPeer's constructor: Apply is virtual and needs the native windows
  // that the derived constructors make.
  if (peer) peer->Sync();
  return peer;
}
