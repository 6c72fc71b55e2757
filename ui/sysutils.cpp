#include "sysutils.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path PathOf(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool FileExists(std::string_view path) {
  std::error_code ec;
  fs::file_status status = fs::status(PathOf(path), ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool DeleteFile(std::string_view path) {
  std::error_code ec;
  fs::path p = PathOf(path);
  fs::file_status status = fs::symlink_status(p, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return false;
  constexpr fs::perms kAnyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (!fs::is_symlink(status) && (status.permissions() & kAnyWrite) == fs::perms::none)
    return false;
  return fs::remove(p, ec);
}
