// Where a conversion writes: a temporary file beside the output that replaces
// it only once complete, or, for an output that is no regular file (a FIFO,
// a device), that file itself.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "temp_files.h"

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards what was not committed

  // `path` must name no directory. New files get the permission bits `mode`.
  // `existing`: a file is there now, and must survive a crash that comes
  // right after the rename. False when the file cannot be created or opened.
  bool OpenReplacing(const std::string& path, mode_t mode, bool existing);
  bool OpenDirect(const std::string& path);

  std::FILE* stream() const { return stream_; }

  // Puts everything written in place; false when writing it out failed, and
  // then the original file, if any, is unchanged.
  bool Commit();

 private:
  void Discard();

  std::FILE* stream_ = nullptr;
  std::string finalPath_;
  bool syncBeforeRename_ = false;
  TempFile temp_;
};
