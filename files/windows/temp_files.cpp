#include "temp_files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <mutex>

#include "utf8_files.h"

namespace {

CreateFailure FailureOf(DWORD error) {
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DIRECTORY:
      return CreateFailure::FolderMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return CreateFailure::FolderReadOnly;
    default:
      return CreateFailure::Other;
  }
}

// The console runs the handler on a thread of its own, so a lock serves.
std::mutex g_lock;
std::wstring g_paths[kMaxTempFiles];  // empty where free
bool g_ending = false;

// Every console event ends the process.
BOOL WINAPI RemoveTempFilesAndEnd(DWORD) {
  std::lock_guard lock(g_lock);
  g_ending = true;
  // Files still open are gone once the process has ended.
  for (const std::wstring& path : g_paths) {
    if (!path.empty()) DeleteFileW(path.c_str());
  }
  // With Windows' own code for Ctrl+C, and nothing more of this process run.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

// Six of [0-9a-z] in place of "XXXXXX", different on each call: a case-blind
// file system tells no more letters apart.
void FillName(std::wstring& path, std::uint64_t seed) {
  static std::uint64_t calls = 0;
  std::uint64_t x = seed ^ (++calls * 0x9E3779B97F4A7C15u);
  for (auto at = path.end() - 6; at != path.end(); ++at) {
    x = x * 6364136223846793005u + 1442695040888963407u;
    *at = L"0123456789abcdefghijklmnopqrstuvwxyz"[(x >> 33) % 36];
  }
}

std::FILE* StreamOf(HANDLE file) {
  int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) _close(fd);
  return stream;
}

}  // namespace

void InstallTempFileCleanup() { SetConsoleCtrlHandler(RemoveTempFilesAndEnd, TRUE); }

TempFile::~TempFile() { Forget(); }

std::FILE* TempFile::Create(const std::string& pathTemplate) {
  Forget();
  failure_ = CreateFailure::Other;
  std::wstring path = Widen(pathTemplate);
  std::lock_guard lock(g_lock);
  if (g_ending) return nullptr;
  int slot = 0;
  while (slot < kMaxTempFiles && !g_paths[slot].empty()) ++slot;
  if (slot == kMaxTempFiles) return nullptr;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillName(path, now.QuadPart ^ GetCurrentProcessId());
    // Shared for deletion, so that the handler can remove it while it is written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      failure_ = FailureOf(error);
      return nullptr;
    }
    std::FILE* stream = StreamOf(file);
    if (stream == nullptr) {
      DeleteFileW(path.c_str());
      return nullptr;
    }
    g_paths[slot] = path;
    slot_ = slot;
    path_ = Narrow(path);
    failure_ = CreateFailure::None;
    return stream;
  }
  return nullptr;
}

void TempFile::Forget() {
  path_.clear();
  if (slot_ < 0) return;
  std::lock_guard lock(g_lock);
  g_paths[slot_].clear();
  slot_ = -1;
}
