/*
 * Plays the user for the window tests: dialogs and boxes take their answers from a queue, and what
 * they were shown with is recorded. ChooseFile, CancelFileDialog and Answer append a step, and
 * Next removes the oldest, so a test scripts its answers before the action that needs them and in
 * the order the dialogs open. An empty script or an answer of the wrong kind throws
 * std::logic_error. Settings are kept in the map of the services object, so a later OpenSettings
 * finds what an earlier one wrote.
 */
#include "headless.h"

#include <stdexcept>

namespace {

// Refers to the map of the services object and copies nothing, so that object must outlive it.
class StoredSettings : public TSettings {
 public:
  explicit StoredSettings(std::map<std::string, THeadlessServices::TStoredValue, std::less<>>& values)
      : FValues(values) {}

  std::optional<int> ReadInteger(std::string_view name) override { return Read<int>(name); }
  std::optional<std::string> ReadString(std::string_view name) override { return Read<std::string>(name); }
  void WriteInteger(std::string_view name, int value) override { FValues[std::string(name)] = value; }
  void WriteString(std::string_view name, std::string_view value) override {
    FValues[std::string(name)] = std::string(value);
  }

 private:
  template <class T>
  std::optional<T> Read(std::string_view name) const {
    auto found = FValues.find(name);
    // A value stored with the other type reads as absent, like a missing name: the text "5" gives
    // no integer.
    if (found == FValues.end() || !std::holds_alternative<T>(found->second)) return std::nullopt;
    return std::get<T>(found->second);
  }

  std::map<std::string, THeadlessServices::TStoredValue, std::less<>>& FValues;
};

}  // namespace

std::unique_ptr<TSettings> THeadlessServices::OpenSettings(std::string_view) {
  return std::make_unique<StoredSettings>(stored);
}

void THeadlessServices::ChooseFile(std::string path) {
  FScript.push_back({std::move(path), std::nullopt});
}

void THeadlessServices::CancelFileDialog() { FScript.push_back({std::nullopt, std::nullopt}); }

void THeadlessServices::Answer(TModalResult result) {
  FScript.push_back({std::nullopt, result});
}

void THeadlessServices::ClearRecords() {
  FFileDialogs.clear();
  FMessages.clear();
  FCursors.clear();
}

THeadlessServices::Step THeadlessServices::Next(const std::string& what) {
  if (FScript.empty()) throw std::logic_error("the script has no answer for " + what);
  Step step = std::move(FScript.front());
  FScript.pop_front();
  return step;
}

bool THeadlessServices::ExecuteFileDialog(TOpenDialog& dialog, bool save) {
  // Recorded before the answer is taken, because SetFileName below replaces the preset name that
  // tests look for.
  FFileDialogs.push_back({save, dialog.Title(), dialog.Filter(), dialog.FilterIndex(), dialog.FileName(),
                          dialog.InitialDir(), dialog.DefaultExt(), dialog.Options()});
  Step step = Next("the file dialog \"" + dialog.Title() + "\"");
  if (step.box) throw std::logic_error("the script answers a box, but a file dialog opened");
  if (!step.file) return false;
  dialog.SetFileName(*step.file);
  return true;
}

bool THeadlessServices::ExecuteOpenDialog(TOpenDialog& dialog) {
  return ExecuteFileDialog(dialog, false);
}

bool THeadlessServices::ExecuteSaveDialog(TSaveDialog& dialog) {
  return ExecuteFileDialog(dialog, true);
}

TModalResult THeadlessServices::ShowMessageBox(const TMessageBox& box) {
  FMessages.push_back({box.text, box.caption, box.type, box.buttons});
  // A box with OK alone takes no step, so a test must not script an answer for it; the step would
  // go to the next dialog or stay unused.
  if (box.buttons == TMsgDlgButtons(mbOK)) return mrOk;
  Step step = Next("the box \"" + box.text + "\"");
  if (!step.box) throw std::logic_error("the script answers a file dialog, but a box opened");
  return *step.box;
}

void THeadlessServices::SetCursor(TCursor cursor) {
  FCursors.push_back(cursor);
}
