// MessageDlg's box: the class library's captions and button texts, which a
// MessageBoxW would show in the system's language instead.
#pragma once

#include <windows.h>

#include "services.h"

TModalResult ExecuteMessageBox(HWND owner, const TMessageBox& box);
