// The thin layer over the Windows API. A Wnd is one native control; each kind
// is a small class created from a plain args struct (ctrls.h). The parent's
// window procedure hands every notification to the control it concerns.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

struct CreateControlArgs {
  HWND parent = nullptr;
  const wchar_t* className = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT bounds = {};  // in the parent's client pixels
  int id = 0;
  std::string_view text = {};
  HFONT font = nullptr;
};

// The size `text` takes when the static control `control` draws it, in its
// font and with its format, breaking lines (where its style does) within
// `maxWidth` pixels. Measured any other way, a text can come out a little
// short and lose its last letter, or its last word to a line never shown.
SIZE MeasureStaticText(HWND control, std::wstring_view text, int maxWidth = 0);

class Wnd {
 public:
  Wnd() = default;
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  HWND Handle() const { return FHandle; }
  // The Wnd shown by `hwnd`; nullptr for any other window.
  static Wnd* FromHandle(HWND hwnd);
  // The window is gone with its parent: nothing is left to destroy.
  void Forget() { FHandle = nullptr; }

  std::string Text() const;
  std::wstring WideText() const;
  // Each setter touches the window only when the value changes.
  void SetText(std::string_view text);
  void SetBounds(const RECT& bounds);
  void SetFont(HFONT font);
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);

  // A notification (BN_CLICKED, EN_CHANGE...) that the control sent its parent.
  virtual void OnCommand(WORD /*code*/) {}

 protected:
  void Create(const CreateControlArgs& args);

 private:
  HWND FHandle = nullptr;
};
