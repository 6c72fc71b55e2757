// Starting a Windows program from a test.
#pragma once

#include <windows.h>

#include <string>

// CreateProcessW, tried again a few times where it fails: Wine's server now
// and then drops a start under load, and a start that failed ran nothing.
// The last error stands where every try failed.
bool StartProcess(std::wstring commandLine, BOOL inheritHandles, DWORD flags, const wchar_t* directory,
                  STARTUPINFOW& startup, PROCESS_INFORMATION& started);
