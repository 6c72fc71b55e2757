#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "file_names.h"

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::OpenReplacing(const std::string& path, mode_t mode, bool existing) {
  std::string pathTemplate =
      ExtractFilePath(path, PathStyle::Posix) + "." + ExtractFileName(path, PathStyle::Posix) + ".XXXXXX";
  int fd = temp_.Create(pathTemplate, mode);
  if (fd < 0) return false;
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    close(fd);
    Discard();
    return false;
  }
  finalPath_ = path;
  syncBeforeRename_ = existing;
  return true;
}

bool OutputFile::OpenDirect(const std::string& path) {
  stream_ = std::fopen(path.c_str(), "wb");
  finalPath_ = path;
  return stream_ != nullptr;
}

bool OutputFile::Commit() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0;
  // Without it a crash soon after the rename could leave an empty file where
  // the old one was. A new file has nothing to lose, and skipping the wait
  // for the disk keeps batches fast.
  if (written && syncBeforeRename_ && fsync(fileno(stream)) != 0 && errno != EINVAL) {
    written = false;
  }
  written = std::fclose(stream) == 0 && written;
  if (temp_.path().empty()) return written;
  if (written && std::rename(temp_.path().c_str(), finalPath_.c_str()) == 0) {
    temp_.Forget();
    return true;
  }
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.path().empty()) {
    // Removed before it is forgotten, so that no signal in between leaves it behind.
    unlink(temp_.path().c_str());
    temp_.Forget();
  }
}
