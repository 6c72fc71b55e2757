// The program entry of the window.
#include <cstdio>
#include <exception>
#include <optional>

#include "forms.h"
#include "gui_backend.h"
#include "mainfrm.h"

int main(int argc, char** argv) {
  std::optional<TGuiBackend> backend;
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
    // A file given on the command line ("Open with") is taken as if dropped.
    Form1->DropFiles(backend->Arguments());
    Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
