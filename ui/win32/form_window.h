// A form on screen: a top-level window that the dialog manager drives as it
// drives a dialog box (Tab, the arrow keys in a radio group, Enter for the
// default button), with a native control for each of the form's controls.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ctrls.h"
#include "font.h"
#include "peers.h"

class TForm;
class TWinControl;

class FormWindow : public TControlPeer {
 public:
  // Made hidden, at the layout's place and size for the monitor's DPI.
  explicit FormWindow(TForm& form);
  ~FormWindow() override { Destroy(); }
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // The FormWindow of `hwnd`; nullptr for any other window.
  static FormWindow* FromHandle(HWND hwnd);
  HWND Handle() const { return FSurface.window; }

  void Show();
  // The window and its controls go; the form stays.
  void Destroy();

  void StateChanged() override;
  // The form goes, and its window with it.
  void ControlDestroyed() override { Destroy(); }

 private:
  // Registered once: a dialog box's class of our own.
  static ATOM WindowClass();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Peers for the children of `parent`, in tab order, which the dialog
  // manager takes from the order the windows were made in.
  void Build(TWinControl& parent, POINT origin, int& nextId);
  void SetDpi(UINT dpi);
  void DropFiles(HDROP drop);
  void Forget();

  TForm* FForm;
  std::wstring FTexts;  // what the form's font must be able to draw
  FormSurface FSurface;
  FontPtr FFont;
  TooltipCtrl FTooltip;
  std::vector<std::unique_ptr<ControlPeer>> FPeers;
};
