/*
 * Writes an output under a temporary name and moves it to its final one on Windows. OpenReplacing
 * keeps the path and flags and opens the temporary stream; MoveIntoPlace does the move and sorts
 * the system's errors into results.
 */
#include "output_file.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "paths.h"
#include "utf8_files.h"

namespace {

// Whether another program has `path` open and does not let it be replaced.
bool HeldOpen(const std::wstring& path) {
  // Shares everything, so a sharing violation means that another handle withholds delete sharing.
  HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  // The error is still CreateFileW's, since CloseHandle runs only after a successful open.
  return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

CommitResult output_file_system::MoveIntoPlace(const std::string& from, const std::string& to, bool replace,
                                               bool durable) {
  std::wstring target = Widen(to);
  // Without the replace flag an existing target makes the move fail, so no separate check can race
  // with it.
  DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (MoveFileExW(Widen(from).c_str(), target.c_str(), flags)) return CommitResult::Done;
  switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return CommitResult::OutputExists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return CommitResult::OutputInUse;
    case ERROR_ACCESS_DENIED:
      // Also what replacing a file that another program holds open gives.
      return HeldOpen(target) ? CommitResult::OutputInUse : CommitResult::WriteFailed;
    default:
      return CommitResult::WriteFailed;
  }
}

bool output_file_system::WaitForDisk(std::FILE* stream) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

bool OutputFile::OpenReplacing(const std::string& path, bool durable, bool replace) {
  finalPath_ = path;
  durable_ = durable;
  replace_ = replace;
  constexpr PathStyle kStyle = PathStyle::WindowsAnySlash;
  // The name a.wav becomes .a.wav.XXXXXX in the output's own folder, which keeps the later move
  // within one volume.
  stream_ = temp_.Create(ExtractFilePath(path, kStyle) + "." + ExtractFileName(path, kStyle) + ".XXXXXX");
  failure_ = temp_.failure();
  return stream_ != nullptr;
}
