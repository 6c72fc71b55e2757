#include "sysutils.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "utf8_files.h"

namespace fs = std::filesystem;

bool FileExists(std::string_view path) {
  std::error_code ec;
  fs::file_status status = fs::status(PathFromUtf8(path), ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool DeleteFile(std::string_view path) {
  std::error_code ec;
  fs::path p = PathFromUtf8(path);
  fs::file_status status = fs::symlink_status(p, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return false;
  constexpr fs::perms kAnyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (!fs::is_symlink(status) && (status.permissions() & kAnyWrite) == fs::perms::none)
    return false;
  return fs::remove(p, ec);
}
