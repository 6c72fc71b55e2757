/*
 * Moves bytes between memory and temporary files: StreamOf writes and rewinds one, ContentsOf
 * reads one back whole, and TextOf turns that into a string. The caller closes each stream.
 */
#include "streams.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

std::FILE* TemporaryStream() {
  wchar_t directory[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  // With 0 as its number, GetTempFileNameW creates the file itself, which reserves the name until
  // _wfopen reopens it.
  if (!GetTempPathW(MAX_PATH + 1, directory) || !GetTempFileNameW(directory, L"msg", 0, name)) return nullptr;
  // "D": removed when closed.
  return _wfopen(name, L"w+bD");
}
#else
std::FILE* TemporaryStream() { return std::tmpfile(); }
#endif

std::FILE* StreamOf(const Bytes& bytes) {
  std::FILE* f = TemporaryStream();
  if (!f) throw std::runtime_error("no temporary file");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

Bytes ContentsOf(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  Bytes out;
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
    out.insert(out.end(), buffer, buffer + got);
  return out;
}

std::string TextOf(std::FILE* stream) {
  Bytes b = ContentsOf(stream);
  return std::string(b.begin(), b.end());
}
