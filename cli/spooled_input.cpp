/*
 * Copies standard input to a temporary file, then closes and reopens it for reading, so a partial
 * copy is never handed out.
 */
#include "spooled_input.h"

#include <filesystem>
#include <system_error>

#include "utf8_files.h"

SpooledInput::~SpooledInput() {
  if (copy_) std::fclose(copy_);
  temp_.Remove();
}

std::FILE* SpooledInput::Open() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  std::FILE* out = temp_.Create(Utf8FromPath(directory / "msgwav-stdin.XXXXXX"));
  if (!out) return nullptr;
  char buffer[65536];
  bool copied = true;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    if (std::fwrite(buffer, 1, n, out) != n) copied = false;
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  bool closed = std::fclose(out) == 0;
  copied = copied && closed && !std::ferror(stdin);
  if (copied) copy_ = OpenFile(temp_.path(), "rb");
  return copy_;
}
