/*
 * Tests UTF-8 paths through the error_code forms of the file system calls, so a query that fails
 * gives false instead of throwing.
 */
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

bool DirectoryExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(PathFromUtf8(path), ec);
}
