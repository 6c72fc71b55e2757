/*
 * Answers the questions about paths through POSIX calls and std::filesystem, turning a file system
 * error into a plain result: Missing, a less resolved path or CannotOpen.
 */
#include "file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

FileStatus StatusOf(const std::string& path) {
  struct stat st;
  // Any failure counts as Missing, also a folder on the way that may not be searched.
  if (stat(path.c_str(), &st) != 0) return {};
  FileKind kind = S_ISDIR(st.st_mode)   ? FileKind::Directory
                  : S_ISREG(st.st_mode) ? FileKind::Regular
                                        : FileKind::Other;
  // The effective ids, which opening the file would be checked against.
  return {kind, FileId{st.st_dev, st.st_ino}, faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0};
}

std::string ComparablePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  // Resolves links in the part that exists and appends the rest; on an error it is empty, and the
  // absolute path stands in.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
  return (resolved.empty() ? absolute : resolved).lexically_normal().string();
}

std::FILE* OpenInput(const std::string& path, OpenFailure& failure) {
  std::FILE* input = std::fopen(path.c_str(), "rb");
  failure = input ? OpenFailure::None : OpenFailure::CannotOpen;
  return input;
}

// POSIX locks are advisory: they never fail a read.
bool ReadFailedOnLock(std::FILE*) { return false; }
