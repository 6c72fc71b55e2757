#include "output_file.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "file_names.h"
#include "utf8_files.h"

namespace {

// Whether another program has `path` open and does not let it be replaced.
bool HeldOpen(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Without `replace`, a file that is at `to` stays as it is. `existing`: wait
// until the move is on the disk.
CommitResult MoveIntoPlace(const std::string& from, const std::string& to, bool replace, bool existing) {
  std::wstring target = Widen(to);
  DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (existing ? MOVEFILE_WRITE_THROUGH : 0);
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

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::OpenReplacing(const std::string& path, bool existing, bool replace) {
  finalPath_ = path;
  existing_ = existing;
  replace_ = replace;
  constexpr PathStyle kStyle = PathStyle::WindowsAnySlash;
  stream_ = temp_.Create(ExtractFilePath(path, kStyle) + "." + ExtractFileName(path, kStyle) + ".XXXXXX");
  return stream_ != nullptr;
}

bool OutputFile::OpenDirect(const std::string& path) {
  stream_ = OpenFile(path, "wb");
  finalPath_ = path;
  return stream_ != nullptr;
}

CommitResult OutputFile::Commit() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0;
  // Without it a crash soon after the move could leave an empty file where
  // the old one was. A new file has nothing to lose, and skipping the wait
  // for the disk keeps batches fast.
  if (written && existing_)
    written = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
  written = std::fclose(stream) == 0 && written;
  if (temp_.path().empty()) return written ? CommitResult::Done : CommitResult::WriteFailed;
  CommitResult result =
      written ? MoveIntoPlace(temp_.path(), finalPath_, replace_, existing_) : CommitResult::WriteFailed;
  if (result == CommitResult::Done) {
    temp_.Forget();
  } else {
    Discard();
  }
  return result;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.path().empty()) {
    // Removed before it is forgotten, so that no Ctrl+C in between leaves it behind.
    DeleteFileW(Widen(temp_.path()).c_str());
    temp_.Forget();
  }
}
