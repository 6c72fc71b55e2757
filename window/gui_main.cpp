// The program entry of the window.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "forms.h"
#include "gui_backend.h"
#include "mainfrm.h"
#include "utf8_files.h"

namespace {

// Full paths, as the input's browse button gives them: "Open with" and the
// desktop pass one, a terminal perhaps a relative path, or under Wine a Unix one.
std::vector<std::string> FullPaths(const std::vector<std::string>& files) {
  std::vector<std::string> full;
  for (const std::string& file : files) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(PathFromUtf8(file), error);
    full.push_back(error ? file : Utf8FromPath(path));
  }
  return full;
}

}  // namespace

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
    Form1->DropFiles(FullPaths(backend->Arguments()));
    Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
