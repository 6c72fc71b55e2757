/*
 * Claims a new directory for a test, works on files in it, and deletes the tree in the destructor.
 * The object keeps one UTF-8 path; the file methods join a name to it with operator/ and convert
 * the result just before the filesystem call.
 */
#include "scratch_dir.h"


#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "utf8_files.h"

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view prefix) {
  // A name that no other test has taken: create_directory is false for one that is.
  static int made = 0;
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path path;
  // A taken name raises only the counter, so the next try differs. Any other failure, such as a
  // missing temporary directory, throws and ends the loop.
  do {
    path = fs::temp_directory_path() /
           PathFromUtf8(std::string(prefix) + "-" + std::to_string(now) + "-" + std::to_string(++made));
  } while (!fs::create_directory(path));
  path_ = Utf8FromPath(path);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Windows deletes no read-only file, so neither the directory holding one.
  for (const auto& entry : fs::recursive_directory_iterator(PathFromUtf8(path_), ignored))
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  // With an error_code, a failed removal leaves files behind instead of throwing out of a
  // destructor.
  fs::remove_all(PathFromUtf8(path_), ignored);
}

std::string ScratchDir::operator/(const std::string& name) const {
  return Utf8FromPath(PathFromUtf8(path_) / PathFromUtf8(name));
}

void ScratchDir::MakeDirectory(const std::string& name) const { fs::create_directory(PathFromUtf8(*this / name)); }

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(PathFromUtf8(*this / name), std::ios::binary) << bytes;
}

std::string ScratchDir::Read(const std::string& name) const {
  std::ifstream in(PathFromUtf8(*this / name), std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

bool ScratchDir::Exists(const std::string& name) const {
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(PathFromUtf8(*this / name)));
}

std::vector<std::string> ScratchDir::List(const std::string& sub) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathFromUtf8(*this / sub))) {
    names.push_back(Utf8FromPath(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}
