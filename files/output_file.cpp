#include "output_file.h"

#include <cerrno>

#include "paths.h"
#include "utf8_files.h"

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::OpenDirect(const std::string& path) {
  stream_ = OpenFile(path, "wb");
  finalPath_ = path;
  failure_ = stream_ ? CreateFailure::None : CreateFailureOf(errno);
  return stream_ != nullptr;
}

bool OutputFile::OpenFor(const std::string& path, const FileStatus& status, bool durable, bool replace) {
  const bool open = status.kind == FileKind::Other ? OpenDirect(path) : OpenReplacing(path, durable, replace);
  // A folder that is there after all (one of the system's, refusing new
  // files) is not missing.
  if (failure_ == CreateFailure::FolderMissing) {
    const std::string folder = ExtractFilePath(path, kSystemPathStyle);
    if (StatusOf(folder.empty() ? "." : folder).kind == FileKind::Directory) failure_ = CreateFailure::Other;
  }
  return open;
}

CommitResult OutputFile::Commit() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0;
  // Without it a crash soon after the move could leave an empty file where
  // the old one was. A new file has nothing to lose, and skipping the wait
  // for the disk keeps batches fast.
  if (written && durable_) written = output_file_system::WaitForDisk(stream);
  // Some file systems report a failed write only when the file is closed.
  written = std::fclose(stream) == 0 && written;
  if (temp_.path().empty()) return written ? CommitResult::Done : CommitResult::WriteFailed;
  if (!written) {
    Discard();
    return CommitResult::WriteFailed;
  }
  return MoveIntoPlace(replace_);
}

CommitResult OutputFile::CommitReplacing() {
  if (temp_.path().empty()) return CommitResult::WriteFailed;
  return MoveIntoPlace(true);
}

CommitResult OutputFile::MoveIntoPlace(bool replace) {
  CommitResult result = output_file_system::MoveIntoPlace(temp_.path(), finalPath_, replace, durable_);
  if (result == CommitResult::Done) {
    temp_.Forget();
  } else if (result != CommitResult::OutputExists) {
    Discard();
  }
  return result;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  temp_.Remove();
}
