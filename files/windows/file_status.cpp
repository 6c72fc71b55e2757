#include "file_status.h"

#include <windows.h>

#include <filesystem>

#include "utf8_files.h"

namespace {

bool HeldByAnother(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

}  // namespace

FileStatus StatusOf(const std::string& path) {
  // Asking for the attributes alone opens files that others hold, and directories.
  HANDLE file = CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  FileStatus status;
  status.kind = FileKind::Other;
  BY_HANDLE_FILE_INFORMATION info;
  // Devices (NUL, CON) and pipes have no file index.
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)) {
    bool directory = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    status.kind = directory ? FileKind::Directory : FileKind::Regular;
    status.id =
        FileId{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    status.writable = !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  }
  CloseHandle(file);
  return status;
}

std::string ComparablePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), ignored);
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
  std::wstring text = (resolved.empty() ? absolute : resolved).lexically_normal().wstring();
  // Windows' file systems take a name in any case as the same.
  std::wstring upper(text.size(), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
  return Narrow(upper);
}

std::FILE* OpenInput(const std::string& path, OpenFailure& failure) {
  // The C runtime keeps the system's own reason for a failure beside errno.
  _doserrno = 0;
  std::FILE* input = OpenFile(path, "rb");
  failure = input                      ? OpenFailure::None
            : HeldByAnother(_doserrno) ? OpenFailure::InUse
                                       : OpenFailure::CannotOpen;
  return input;
}

bool ReadFailedOnLock(std::FILE* input) { return std::ferror(input) && HeldByAnother(_doserrno); }
