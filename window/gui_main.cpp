// The program entry of the window.
#include <cstdio>
#include <exception>
#include <optional>

#include "forms.h"
#include "mainfrm.h"
#include "wx_backend.h"

int main(int argc, char** argv) {
  std::optional<TWxBackend> backend;
  try {
    backend.emplace(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "msgwav-gui: %s\n", e.what());
    return 1;
  }
  try {
    Application->Initialize();
    Application->SetTitle("Конвертор WAV - ORVIX TR62XX/MB17X");
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
