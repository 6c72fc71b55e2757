/*
 * Passes the dialogs and the message box to the installed backend, adding only the default
 * extension of a saved name and the caption that fits a box's type.
 */
#include "dialogs.h"

#include "services.h"
#include "sysutils.h"

namespace {

bool HasExtension(std::string_view path) {
  return ExtractFileName(path).find('.') != std::string::npos;
}

}  // namespace

bool TOpenDialog::Execute() { return Services().ExecuteOpenDialog(*this); }

bool TSaveDialog::Execute() {
  if (!Services().ExecuteSaveDialog(*this)) return false;
  // With the default extension "mp3", "take" becomes "take.mp3" while "take.1" stays, since a dot
  // anywhere in the file name counts.
  if (!DefaultExt().empty() && !FileName().empty() && !HasExtension(FileName()))
    SetFileName(FileName() + "." + DefaultExt());
  return true;
}

std::string MsgDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    case mtCustom: break;
  }
  return {};
}

TModalResult MessageDlg(std::string_view msg, TMsgDlgType type, TMsgDlgButtons buttons,
                        int /*helpContext*/) {
  return Services().ShowMessageBox({std::string(msg), MsgDlgCaption(type), type, buttons});
}
