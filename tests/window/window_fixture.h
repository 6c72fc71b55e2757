// A TForm1 on the headless backend, and a scratch directory for its files.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms.h"
#include "headless.h"
#include "mainfrm.h"
#include "scratch_dir.h"
#include "wav_files.h"

class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Selects an item of rg_Mode, as a click of the user does.
  void SelectMode(int item) { form->rg_Mode->SetItemIndex(item); }
  void Type(TEdit* edit, const std::string& text) { edit->SetText(text); }
  void Press(TButton* button) { button->Click(); }

  // Each shown box as "Caption [buttons] text".
  std::vector<std::string> Boxes() const;

  // A fresh directory, removed with the test; its path ends with a separator.
  const std::string& Dir();
  void WriteFile(const std::string& path, const std::string& bytes) const;
  // False when this user may replace a read-only file, as root may under Wine.
  bool ReadOnlyFilesHold();
  std::string ReadFile(const std::string& path) const;
  // Every entry of Dir() and below it, hidden ones included, sorted.
  std::vector<std::string> Listing();

  THeadlessServices ui;
  TApplication app;
  TForm1* form = nullptr;

 private:
  std::optional<ScratchDir> FScratch;
  std::string FDir;
};

// `path`, written with "/", with this platform's separator.
std::string NativePath(std::string path);

// Gives up root for its lifetime: root may open any file, the cases that
// need a refusal need a user who may not. Windows has no root to give up.
class Unprivileged {
 public:
  Unprivileged();
  ~Unprivileged();

 private:
  bool FWasRoot;
};

