// libavformat's output through a caller's std::FILE*: a temporary file, a
// file with any name, a pipe or standard output alike. Seeks reach the file
// only where it can seek; elsewhere the muxer is told it cannot.
#pragma once

#include <cstdint>
#include <cstdio>

struct AVIOContext;

class OutputAvio {
 public:
  // Writes from where `file` stands, which the muxer takes as the start of its
  // file. get() is null when the context could not be allocated.
  explicit OutputAvio(std::FILE* file);
  ~OutputAvio();
  OutputAvio(const OutputAvio&) = delete;
  OutputAvio& operator=(const OutputAvio&) = delete;

  AVIOContext* get() const { return context_; }
  bool Seekable() const { return seekable_; }

  // Everything written so far reaches the file; false once any write failed.
  bool Flush();
  bool WriteFailed() const { return writeFailed_ || std::ferror(file_); }

 private:
  template <class Byte>
  static int Write(void* opaque, Byte* bytes, int count);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  std::FILE* file_;
  std::int64_t start_ = 0;
  bool seekable_ = false;
  bool writeFailed_ = false;
  AVIOContext* context_ = nullptr;
};
