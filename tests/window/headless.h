// A backend without a display. The test writes a script of answers; every
// dialog and box takes the next one, and everything shown is recorded.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services.h"

struct TShownFileDialog {
  bool save = false;
  std::string title;
  std::string filter;
  int filterIndex = 1;
  std::string fileName;  // as preset when the dialog opened
  std::string initialDir;
  std::string defaultExt;
  TOpenOptions options = 0;
};

struct TShownMessage {
  std::string text;
  std::string caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
};

class THeadlessServices : public TServices {
 public:
  // The next file dialog confirms `path`.
  void ChooseFile(std::string path);
  // The next file dialog is cancelled.
  void CancelFileDialog();
  // The next box with more than an OK button is answered with `result`;
  // an OK-only box needs no answer.
  void Answer(TModalResult result);
  // True when every scripted answer was taken.
  bool ScriptDone() const { return FScript.empty(); }

  const std::vector<TShownFileDialog>& FileDialogs() const { return FFileDialogs; }
  const std::vector<TShownMessage>& Messages() const { return FMessages; }
  // Every cursor set, in order.
  const std::vector<TCursor>& Cursors() const { return FCursors; }
  void ClearRecords();

  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  bool ExecuteSaveDialog(TSaveDialog& dialog) override;
  TModalResult ShowMessageBox(const TMessageBox& box) override;
  void SetCursor(TCursor cursor) override;
  void ShowForm(TForm&) override {}
  void CloseForm(TForm&) override {}
  void Run(TApplication&) override {}
  std::unique_ptr<TSettings> OpenSettings(std::string_view name) override;

  // What the settings hold, as a run of the program left them: by name, a
  // number or a text. Every program name shares them.
  using TStoredValue = std::variant<int, std::string>;
  std::map<std::string, TStoredValue, std::less<>> stored;

 private:
  struct Step {
    std::optional<std::string> file;  // a file dialog's answer; none: cancel
    std::optional<TModalResult> box;  // a box's answer
  };
  bool ExecuteFileDialog(TOpenDialog& dialog, bool save);
  Step Next(const std::string& what);

  std::deque<Step> FScript;
  std::vector<TShownFileDialog> FFileDialogs;
  std::vector<TShownMessage> FMessages;
  std::vector<TCursor> FCursors;
};
