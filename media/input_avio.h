// libavformat's input through a caller's std::FILE*: a file with a name in
// any script, or the temporary file standard input was spooled to, is read
// the same way, and FFmpeg never opens anything by name.
#pragma once

#include <cstdint>
#include <cstdio>

struct AVIOContext;

class InputAvio {
 public:
  // Reads from where `file` stands, which the demuxer takes as the start of
  // its file. get() is null when the context could not be allocated.
  explicit InputAvio(std::FILE* file);
  ~InputAvio();
  InputAvio(const InputAvio&) = delete;
  InputAvio& operator=(const InputAvio&) = delete;

  AVIOContext* get() const { return context_; }
  // The file's size in bytes from its start, or -1 where it cannot be told.
  std::int64_t Size() const;
  // errno of the first read that failed, 0 while every read succeeded: a
  // failing disk is not damaged data.
  int ReadError() const { return readError_; }

 private:
  static int Read(void* opaque, std::uint8_t* bytes, int count);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  std::FILE* file_;
  std::int64_t start_;
  int readError_ = 0;
  AVIOContext* context_ = nullptr;
};
