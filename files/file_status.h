// What the checks of a conversion ask the file system about its two paths,
// and the opening of its input. posix/ and windows/ each answer it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// One file, however it is named: device and inode, or volume serial number
// and file index.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  bool operator==(const FileId&) const = default;
};

enum class FileKind { Missing, Directory, Regular, Other };

struct FileStatus {
  FileKind kind = FileKind::Missing;
  std::optional<FileId> id;  // none for a missing file, or a Windows device or pipe
  bool writable = false;     // this user may write the file itself
};

// What `path` names, through symbolic links.
FileStatus StatusOf(const std::string& path);

inline bool SameFile(const FileStatus& a, const FileStatus& b) { return a.id && a.id == b.id; }

// `path` made absolute, with ".", ".." and symbolic links resolved, and in one
// case where the file system ignores case: two paths of one file give the
// same text, also when the file does not exist yet.
std::string ComparablePath(const std::string& path);

enum class OpenFailure { None, CannotOpen, InUse };

// Why a file could not be made in its folder, as far as the system says.
enum class CreateFailure { None, FolderMissing, FolderReadOnly, Other };

// The failure that the C library's `error` (an errno) stands for.
inline CreateFailure CreateFailureOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return CreateFailure::FolderMissing;
    case EACCES:
    case EPERM:
    case EROFS:
      return CreateFailure::FolderReadOnly;
    default:
      return CreateFailure::Other;
  }
}

// std::fopen(path, "rb"), which tells a file that another program keeps to
// itself (InUse) from one that cannot be opened at all.
std::FILE* OpenInput(const std::string& path, OpenFailure& failure);

// After reading `input` failed: whether another program's lock on part of the
// file failed it.
bool ReadFailedOnLock(std::FILE* input);
