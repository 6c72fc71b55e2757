// The file dialogs and the message box.
#pragma once

#include <string>
#include <string_view>

#include "classes.h"

enum TOpenOption : unsigned {
  ofOverwritePrompt = 1u << 0,
  ofHideReadOnly = 1u << 1,
  ofNoChangeDir = 1u << 2,
  ofEnableSizing = 1u << 3,
  ofFileMustExist = 1u << 4,
};
using TOpenOptions = unsigned;

class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;

  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string_view title) { FTitle = title; }
  // Without the dot; given to a typed name that has no extension.
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(std::string_view ext) { FDefaultExt = ext; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions options) { FOptions = options; }
  // "description|pattern|description|pattern..."
  const std::string& Filter() const { return FFilter; }
  void SetFilter(std::string_view filter) { FFilter = filter; }
  // 1-based, as the pairs of Filter are counted.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int index) { FFilterIndex = index; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string_view name) { FFileName = name; }
  // The folder the dialog opens in while FileName names none; empty: the system's choice.
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(std::string_view dir) { FInitialDir = dir; }

  // Shows the dialog; true when the user confirmed a file, now in FileName.
  virtual bool Execute();

 private:
  std::string FTitle, FDefaultExt, FFilter, FFileName, FInitialDir;
  TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
  int FFilterIndex = 1;
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
  bool Execute() override;
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
};

// A set of buttons: mbYes | mbNo.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons(TMsgDlgBtn button) : FBits(button) {}
  constexpr bool Contains(TMsgDlgBtn button) const { return (FBits & button) != 0; }
  constexpr TMsgDlgButtons operator|(TMsgDlgButtons other) const {
    return TMsgDlgButtons(FBits | other.FBits);
  }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

 private:
  constexpr explicit TMsgDlgButtons(unsigned bits) : FBits(bits) {}
  unsigned FBits;
};

constexpr TMsgDlgButtons operator|(TMsgDlgBtn a, TMsgDlgBtn b) {
  return TMsgDlgButtons(a) | TMsgDlgButtons(b);
}

// What a modal box or dialog returns: the button the user pressed.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The box's caption is the library's own for its type.
std::string MsgDlgCaption(TMsgDlgType type);

TModalResult MessageDlg(std::string_view msg, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext);
