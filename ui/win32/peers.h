// How each control of the class library is shown by native controls, and how
// what the user does to them reaches the control.
#pragma once

#include <windows.h>

#include <memory>

#include "controls.h"
#include "dpi.h"

class TooltipCtrl;

// What the peers of one form share: its window, its DPI, its font and the
// tooltip that shows the controls' hints.
struct FormSurface {
  HWND window = nullptr;
  Dpi dpi;
  HFONT font = nullptr;
  TooltipCtrl* tooltip = nullptr;
};

class ControlPeer : public TControlPeer {
 public:
  // `origin`: where the control's parent stands on the form, at 96 dpi.
  ControlPeer(TControl& control, const FormSurface& surface, POINT origin);
  ~ControlPeer() override { Detach(); }

  void StateChanged() override { Sync(); }
  void ControlDestroyed() override { FControl = nullptr; }

  // Shows the control's state, at the surface's DPI and in its font.
  void Sync();
  // The native controls went with the form's window: let go of them and of the control.
  void Release();
  // The native control that shows the control (a radio group's frame).
  virtual HWND Handle() const = 0;

 protected:
  virtual void Apply(TControl& control) = 0;
  virtual void ForgetWindows() = 0;

  TControl* Control() const { return FControl; }
  const FormSurface& Surface() const { return FSurface; }
  // Where the control stands on the form, in the monitor's pixels.
  RECT Bounds() const;
  // Sizes the control to `size`, measured in the monitor's pixels.
  void FitTo(SIZE size);

 private:
  void Detach();

  TControl* FControl;
  const FormSurface& FSurface;
  POINT FOrigin;
  bool FSyncing = false;
};

// The peer that shows `control` on the surface, its native controls numbered
// from `nextId` on; nullptr for a control that no window shows.
std::unique_ptr<ControlPeer> NewPeer(TControl& control, const FormSurface& surface, POINT origin,
                                     int& nextId);
