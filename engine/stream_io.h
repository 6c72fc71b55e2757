// Small pieces the engine's paths share: little-endian fields, 64-bit seeks,
// a block-buffered writer and the progress log.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine_io {

inline std::uint16_t LoadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void StoreU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  StoreU16(p, static_cast<std::uint16_t>(v));
  StoreU16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

// Chunk sizes and device files reach past what a 32-bit long can seek.
inline bool Seek(std::FILE* f, std::int64_t offset, int whence) {
#ifdef _WIN32
  return _fseeki64(f, offset, whence) == 0;
#else
  return fseeko(f, static_cast<off_t>(offset), whence) == 0;
#endif
}

inline std::int64_t Tell(std::FILE* f) {
#ifdef _WIN32
  return _ftelli64(f);
#else
  return ftello(f);
#endif
}

// Collects small pieces of output and hands them to the stream a block at a
// time; a failed write is remembered, not retried.
class BlockWriter {
 public:
  explicit BlockWriter(std::FILE* stream) : stream_(stream) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Blocks as large as the buffer go straight to the stream.
  void PutBytes(const void* bytes, std::size_t count) {
    if (used_ + count > sizeof buffer_) Drain();
    if (count >= sizeof buffer_) {
      if (!failed_ && std::fwrite(bytes, 1, count, stream_) != count) failed_ = true;
      return;
    }
    std::memcpy(buffer_ + used_, bytes, count);
    used_ += count;
  }

  bool Failed() const { return failed_ || std::ferror(stream_); }

  // Everything written reaches the file, or the failure shows: a full disk
  // often reports only when stdio's own buffer is flushed.
  bool Finish() {
    Drain();
    if (std::fflush(stream_) != 0) failed_ = true;
    return !Failed();
  }

 private:
  void Drain() {
    if (used_ && !failed_ && std::fwrite(buffer_, 1, used_, stream_) != used_) failed_ = true;
    used_ = 0;
  }

  std::FILE* stream_;
  std::size_t used_ = 0;
  bool failed_ = false;
  std::uint8_t buffer_[16384];
};

// Where the progress and total-time lines go; nowhere when the stream is null.
class Log {
 public:
  explicit Log(std::FILE* stream) : stream_(stream) {}

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!stream_) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stream_, format, args);
    va_end(args);
  }

  void Opening() { Print("\r\nProgress: 0%%"); }

  // Flushed so that a console shows each step as it comes.
  void Step(int percent) {
    Print("\rProgress: %d%%", percent);
    if (stream_) std::fflush(stream_);
  }

  void Closing(std::uint32_t totalSeconds) {
    Print("\r\nTotal time: %um %us\r\n", totalSeconds / 60, totalSeconds % 60);
  }

 private:
  std::FILE* stream_;
};

// The step lines: percent 100 - k once the remaining count equals unit * k,
// for k from 99 down, with the product taken in 32 bits. The count starts at
// `total` and each value it takes below that is checked once.
class Progress {
 public:
  Progress(Log& log, std::uint32_t total, std::uint32_t unit)
      : log_(log), unit_(unit), mark_(unit * 99u), above_(total) {}

  // The count has come down to `remaining`, through every value on the way.
  void Reach(std::uint32_t remaining) {
    while (k_ >= 0 && mark_ >= remaining && mark_ < above_) {
      log_.Step(100 - k_);
      above_ = mark_;  // a value already checked cannot print again
      --k_;
      mark_ = unit_ * static_cast<std::uint32_t>(k_);
    }
  }

 private:
  Log& log_;
  std::uint32_t unit_;
  std::uint32_t mark_;
  std::uint32_t above_;  // only values below this are still to be checked
  std::int32_t k_ = 99;
};

}  // namespace engine_io
