#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "file_names.h"

namespace {

mode_t UmaskedNewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// What fopen would give a new file. Read before main(), while no other thread
// runs: reading the umask means setting it.
const mode_t kNewFileMode = UmaskedNewFileMode();

// A symlinked output is written through to the file it points to.
std::string ReplacedPath(const std::string& output) {
  struct stat link;
  if (lstat(output.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return output;
  std::unique_ptr<char, decltype(&std::free)> target(realpath(output.c_str(), nullptr), &std::free);
  return target ? std::string(target.get()) : output;
}

// Without `replace`, a file that is at `to` stays as it is.
CommitResult MoveIntoPlace(const char* from, const char* to, bool replace) {
  if (replace) return std::rename(from, to) == 0 ? CommitResult::Done : CommitResult::WriteFailed;
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return CommitResult::Done;
  if (errno == EEXIST) return CommitResult::OutputExists;
  // EINVAL: the file system lacks the flag (NFS, some FUSE ones); ENOSYS: the
  // kernel lacks the call. A new hard link fails as atomically on a file there.
  if (errno != EINVAL && errno != ENOSYS) return CommitResult::WriteFailed;
  if (link(from, to) == 0) {
    unlink(from);
    return CommitResult::Done;
  }
  if (errno == EEXIST) return CommitResult::OutputExists;
  // No hard links either (some FUSE file systems): the check comes right
  // before the move, as close as it can come without the kernel's help.
  if (errno != EPERM && errno != EOPNOTSUPP) return CommitResult::WriteFailed;
  struct stat there;
  if (lstat(to, &there) == 0) return CommitResult::OutputExists;
  return std::rename(from, to) == 0 ? CommitResult::Done : CommitResult::WriteFailed;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::OpenReplacing(const std::string& path, bool existing, bool replace) {
  finalPath_ = ReplacedPath(path);
  existing_ = existing;
  replace_ = replace;
  // A replaced file keeps its permission bits.
  struct stat old;
  mode_t mode = existing && stat(finalPath_.c_str(), &old) == 0 ? old.st_mode & 07777 : kNewFileMode;
  stream_ = temp_.Create(ExtractFilePath(finalPath_, PathStyle::Posix) + "." +
                         ExtractFileName(finalPath_, PathStyle::Posix) + ".XXXXXX");
  if (stream_ != nullptr && fchmod(fileno(stream_), mode) != 0) Discard();
  return stream_ != nullptr;
}

bool OutputFile::OpenDirect(const std::string& path) {
  stream_ = std::fopen(path.c_str(), "wb");
  finalPath_ = path;
  return stream_ != nullptr;
}

CommitResult OutputFile::Commit() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0;
  // Without it a crash soon after the rename could leave an empty file where
  // the old one was. A new file has nothing to lose, and skipping the wait
  // for the disk keeps batches fast.
  if (written && existing_ && fsync(fileno(stream)) != 0 && errno != EINVAL) written = false;
  written = std::fclose(stream) == 0 && written;
  if (temp_.path().empty()) return written ? CommitResult::Done : CommitResult::WriteFailed;
  CommitResult result =
      written ? MoveIntoPlace(temp_.path().c_str(), finalPath_.c_str(), replace_) : CommitResult::WriteFailed;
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
    // Removed before it is forgotten, so that no signal in between leaves it behind.
    unlink(temp_.path().c_str());
    temp_.Forget();
  }
}
