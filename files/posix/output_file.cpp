#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "paths.h"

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

}  // namespace

CommitResult output_file_system::MoveIntoPlace(const std::string& fromPath, const std::string& toPath,
                                               bool replace, bool /*durable*/) {
  const char* from = fromPath.c_str();
  const char* to = toPath.c_str();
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

bool output_file_system::WaitForDisk(std::FILE* stream) {
  return fsync(fileno(stream)) == 0 || errno == EINVAL;
}

bool OutputFile::OpenReplacing(const std::string& path, bool durable, bool replace) {
  finalPath_ = ReplacedPath(path);
  durable_ = durable;
  replace_ = replace;
  // A replaced file keeps its permission bits.
  struct stat old;
  mode_t mode = durable && stat(finalPath_.c_str(), &old) == 0 ? old.st_mode & 07777 : kNewFileMode;
  stream_ = temp_.Create(ExtractFilePath(finalPath_, PathStyle::Posix) + "." +
                         ExtractFileName(finalPath_, PathStyle::Posix) + ".XXXXXX");
  failure_ = temp_.failure();
  if (stream_ != nullptr && fchmod(fileno(stream_), mode) != 0) {
    Discard();
    failure_ = CreateFailure::Other;
  }
  return stream_ != nullptr;
}
