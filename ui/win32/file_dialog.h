// The system's open and save dialogs for the class library's dialog components.
#pragma once

#include <windows.h>

class TOpenDialog;

// True when the user confirmed a file: the dialog's FileName and FilterIndex
// then hold the choice.
bool ExecuteFileDialog(HWND owner, TOpenDialog& dialog, bool save);
