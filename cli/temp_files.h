// Temporary files that an interrupt must not leave behind.
#pragma once

#include <sys/types.h>

#include <string>

// At most this many temporary files exist at once.
inline constexpr int kMaxTempFiles = 128;

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE remove every temporary file still
// present and then end the process as the signal would have. Call once, early.
void InstallTempFileCleanup();

// A file made from `pathTemplate` (ending in "XXXXXX", as for mkstemp) with
// the permission bits `mode`, removed by a signal until Forget().
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // The descriptor of the new file, or -1 with errno set.
  int Create(const std::string& pathTemplate, mode_t mode);
  // Empty when there is no file to track.
  const std::string& path() const { return path_; }
  // Stops tracking; the file itself is left as it is.
  void Forget();

 private:
  int slot_ = -1;
  std::string path_;
};
