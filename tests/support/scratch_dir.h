// A fresh directory for one test in the system's temporary directory,
// removed with everything in it when the test is done, and the small files
// the test keeps there. Paths are UTF-8, whatever the system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ScratchDir {
 public:
  // The directory's name starts with `prefix`, which may be Cyrillic.
  explicit ScratchDir(std::string_view prefix = "msgwav-test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // `name` in the directory, joined as the system joins paths.
  std::string operator/(const std::string& name) const;

  void MakeDirectory(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every entry, hidden ones included, sorted; names below `sub` when given.
  std::vector<std::string> List(const std::string& sub = ".") const;

 private:
  std::string path_;
};
