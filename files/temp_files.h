// Temporary files that an interrupt must not leave behind. posix/ and
// windows/ each implement the tracking; temp_files.cpp the rest.
#pragma once

#include <cstdio>
#include <string>

#include "file_status.h"

// At most this many temporary files exist at once.
inline constexpr int kMaxTempFiles = 128;

// Makes an interrupt remove every temporary file still present and then end
// the process as the interrupt would have: SIGINT, SIGTERM, SIGHUP and SIGPIPE
// on POSIX; on Windows Ctrl+C, Ctrl+Break, closing the console, logging off
// and shutting down. Call once, early.
void InstallTempFileCleanup();

// A new file made from `pathTemplate`, whose last six characters "XXXXXX"
// are replaced as mkstemp does, removed by an interrupt until Forget().
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // The new file open for writing in binary mode, or nullptr, and then
  // failure() says why.
  std::FILE* Create(const std::string& pathTemplate);
  CreateFailure failure() const { return failure_; }
  // Empty when there is no file to track.
  const std::string& path() const { return path_; }
  // Stops tracking; the file itself is left as it is.
  void Forget();
  // Removes the file, then stops tracking it, so that no interrupt in between
  // leaves it behind. Nothing when there is no file.
  void Remove();

 private:
  int slot_ = -1;
  std::string path_;
  CreateFailure failure_ = CreateFailure::None;
};
