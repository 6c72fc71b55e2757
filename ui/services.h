// What the class library asks of the system it runs on: dialogs, message
// boxes, the cursor, windows on screen and the message loop. A backend
// implements it and is installed at start-up.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dialogs.h"
#include "settings.h"

class TApplication;
class TForm;
class TOpenDialog;
class TSaveDialog;

enum TCursor { crDefault, crHourGlass };

struct TMessageBox {
  std::string text;
  std::string caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
};

class TServices {
 public:
  virtual ~TServices() = default;

  // True when the user confirmed a file; the dialog's FileName then holds it.
  virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
  virtual bool ExecuteSaveDialog(TSaveDialog& dialog) = 0;
  virtual TModalResult ShowMessageBox(const TMessageBox& box) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  virtual void ShowForm(TForm& form) = 0;
  virtual void CloseForm(TForm& form) = 0;
  // Returns when the application's main form has closed.
  virtual void Run(TApplication& application) = 0;
  // The settings the program `name` keeps between runs.
  virtual std::unique_ptr<TSettings> OpenSettings(std::string_view name) = 0;
};

// The installed backend; throws std::logic_error when there is none.
TServices& Services();
// Not owned; nullptr uninstalls.
void InstallServices(TServices* services);
