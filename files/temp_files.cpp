/*
 * Deletes a tracked temporary file, with one body for both platforms.
 */
#include "temp_files.h"

#include <filesystem>
#include <system_error>

#include "utf8_files.h"

void TempFile::Remove() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(PathFromUtf8(path_), ignored);
  Forget();
}
