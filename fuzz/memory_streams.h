// In-memory stdio streams for the fuzz targets, built with fopencookie.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Aborts with a message: the fuzzer reports it as a crash with the input.
#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

// A read-only view of the fuzzer's bytes that seeks like a disk file:
// past the end is allowed and reads there give nothing. fmemopen refuses
// such seeks, which would turn a chunk that overruns the file into a read
// error instead of the damaged header a real file gives.
class InputFile {
 public:
  InputFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    cookie_io_functions_t io{Read, nullptr, Seek, nullptr};
    stream_ = fopencookie(this, "rb", io);
    FUZZ_CHECK(stream_ != nullptr);
  }
  ~InputFile() { std::fclose(stream_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::FILE* get() const { return stream_; }

 private:
  static ssize_t Read(void* cookie, char* buffer, std::size_t size) {
    auto* self = static_cast<InputFile*>(cookie);
    if (self->position_ >= static_cast<off64_t>(self->size_)) return 0;
    std::size_t n = std::min(size, self->size_ - static_cast<std::size_t>(self->position_));
    std::memcpy(buffer, self->data_ + self->position_, n);
    self->position_ += n;
    return static_cast<ssize_t>(n);
  }

  static int Seek(void* cookie, off64_t* offset, int whence) {
    auto* self = static_cast<InputFile*>(cookie);
    off64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? self->position_
                                        : static_cast<off64_t>(self->size_);
    if (*offset > 0 && base > INT64_MAX - *offset) return errno = EOVERFLOW, -1;
    if (base + *offset < 0) return errno = EINVAL, -1;
    self->position_ = base + *offset;
    *offset = self->position_;
    return 0;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  off64_t position_ = 0;
  std::FILE* stream_;
};

// A write-only stream that keeps the first bytes and counts the rest, and
// fails like a full disk once `limit` bytes are reached: a slow-rate WAV can
// ask for thousands of output bytes per input byte.
class OutputFile {
 public:
  explicit OutputFile(std::size_t limit, std::size_t kept = 64) : limit_(limit), kept_(kept) {
    cookie_io_functions_t io{nullptr, Write, nullptr, nullptr};
    stream_ = fopencookie(this, "wb", io);
    FUZZ_CHECK(stream_ != nullptr);
  }
  ~OutputFile() { std::fclose(stream_); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* get() const { return stream_; }
  std::size_t size() const { return size_; }
  bool full() const { return full_; }
  const std::string& head() const { return head_; }

 private:
  static ssize_t Write(void* cookie, const char* buffer, std::size_t size) {
    auto* self = static_cast<OutputFile*>(cookie);
    if (self->size_ + size > self->limit_) {
      self->full_ = true;
      errno = ENOSPC;
      return 0;
    }
    if (self->head_.size() < self->kept_)
      self->head_.append(buffer, std::min(size, self->kept_ - self->head_.size()));
    self->size_ += size;
    return static_cast<ssize_t>(size);
  }

  std::size_t limit_;
  std::size_t kept_;
  std::size_t size_ = 0;
  bool full_ = false;
  std::string head_;
  std::FILE* stream_;
};
