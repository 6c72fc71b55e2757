#include "win32_backend.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "file_dialog.h"
#include "form_window.h"
#include "forms.h"
#include "message_box.h"
#include "registry_settings.h"
#include "utf8_files.h"

class Win32Services : public TServices {
 public:
  bool ExecuteOpenDialog(TOpenDialog& dialog) override { return ExecuteFileDialog(Owner(), dialog, false); }
  bool ExecuteSaveDialog(TSaveDialog& dialog) override { return ExecuteFileDialog(Owner(), dialog, true); }
  TModalResult ShowMessageBox(const TMessageBox& box) override { return ExecuteMessageBox(Owner(), box); }

  // The conversion keeps the loop from running, so nothing sets the cursor
  // back before the command does.
  void SetCursor(TCursor cursor) override {
    ::SetCursor(LoadCursorW(nullptr, cursor == crHourGlass ? IDC_WAIT : IDC_ARROW));
  }

  void ShowForm(TForm& form) override { Realize(form).Show(); }

  std::unique_ptr<TSettings> OpenSettings(std::string_view name) override { return OpenRegistrySettings(name); }

  void CloseForm(TForm& form) override {
    if (auto* window = dynamic_cast<FormWindow*>(form.Peer())) window->Destroy();
  }

  // Each message for a form or its controls goes to the dialog manager
  // first, for Tab, the arrow keys, Enter and the access keys.
  void Run(TApplication& application) override {
    MSG msg;
    while (!application.Terminated() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      FormWindow* form = FormWindow::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
      if (form && IsDialogMessageW(form->Handle(), &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

 private:
  FormWindow& Realize(TForm& form) {
    if (auto* window = dynamic_cast<FormWindow*>(form.Peer())) return *window;
    return *FForms.emplace_back(std::make_unique<FormWindow>(form));
  }

  // Dialogs and boxes belong to the window the user is in, which they
  // disable while they are open.
  static HWND Owner() { return GetActiveWindow(); }

  std::vector<std::unique_ptr<FormWindow>> FForms;
};

namespace {

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(Narrow(argv[i]));
    LocalFree(argv);
  }
  return arguments;
}

}  // namespace

TWin32Backend::TWin32Backend(int& /*argc*/, char** /*argv*/)
    : FServices(std::make_unique<Win32Services>()), FArguments(CommandLineArguments()) {
  const INITCOMMONCONTROLSEX controls{.dwSize = sizeof controls, .dwICC = ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  InstallServices(FServices.get());
}

TWin32Backend::~TWin32Backend() { InstallServices(nullptr); }

HWND Win32HandleOf(const TControl& control) {
  if (auto* peer = dynamic_cast<ControlPeer*>(control.Peer())) return peer->Handle();
  if (auto* window = dynamic_cast<FormWindow*>(control.Peer())) return window->Handle();
  return nullptr;
}
