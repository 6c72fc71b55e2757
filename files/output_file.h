// Where a conversion writes: a temporary file beside the output that takes
// its place only once complete, or, for an output that is no regular file (a
// FIFO, a device), that file itself. Every front end writes its outputs so,
// and a failed conversion leaves no new file and the old one as it was.
// posix/ and windows/ each implement the system's part.
#pragma once

#include <cstdio>
#include <string>

#include "file_status.h"
#include "temp_files.h"

enum class CommitResult {
  Done,
  OutputExists,  // a file appeared at the output's path, and replacing was not allowed
  OutputInUse,   // another program holds the file to be replaced open
  WriteFailed,
};

// What posix/ and windows/ each do for it.
namespace output_file_system {
// Waits until what was written to `stream` is on the disk; false when that fails.
bool WaitForDisk(std::FILE* stream);
// Without `replace`, a file that is at `to` stays as it is. `durable`: the
// move itself must be on the disk before it counts as done.
CommitResult MoveIntoPlace(const std::string& from, const std::string& to, bool replace, bool durable);
}  // namespace output_file_system

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards what was not committed

  // `path` must name no directory. `durable`: what is written must be on the
  // disk before it takes another file's place, so that a crash right after
  // leaves neither file lost; a file replaced keeps its permissions.
  // `replace`: the commit may replace a file at `path`; without it, a file
  // found there stays as it is. False when the file cannot be created.
  bool OpenReplacing(const std::string& path, bool durable, bool replace);
  bool OpenDirect(const std::string& path);
  // The one of the two that suits what `status` found at `path`: a device or
  // a pipe is written into directly, a new or existing file replaced.
  bool OpenFor(const std::string& path, const FileStatus& status, bool durable, bool replace);

  std::FILE* stream() const { return stream_; }
  // After an Open that failed: why, where the system said.
  CreateFailure failure() const { return failure_; }

  // Puts everything written in place. Unless Done, nothing was put in place
  // and a file already there is unchanged. After OutputExists what was
  // written is kept for CommitReplacing(), until this object ends.
  CommitResult Commit();
  // After Commit() found a file in the way: puts what was written in its place.
  CommitResult CommitReplacing();

 private:
  void Discard();
  CommitResult MoveIntoPlace(bool replace);

  std::FILE* stream_ = nullptr;
  std::string finalPath_;
  bool durable_ = false;
  bool replace_ = false;
  TempFile temp_;
  CreateFailure failure_ = CreateFailure::None;
};
