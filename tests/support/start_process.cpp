#include "start_process.h"

bool StartProcess(std::wstring commandLine, BOOL inheritHandles, DWORD flags, const wchar_t* directory,
                  STARTUPINFOW& startup, PROCESS_INFORMATION& started) {
  for (int attempt = 0;; ++attempt) {
    // CreateProcessW may write into the command line, so each try takes a fresh copy.
    std::wstring line = commandLine;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, inheritHandles, flags, nullptr, directory,
                       &startup, &started))
      return true;
    if (attempt == 3 || GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
      return false;
    Sleep(100 << attempt);
  }
}
