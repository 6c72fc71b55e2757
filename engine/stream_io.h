// Small pieces the engine's paths share: little-endian fields, 64-bit seeks,
// and the sink both paths write through.
#pragma once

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

// The sink: collects small pieces of output and hands them to the stream a
// block at a time; a failed write is remembered, not retried.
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

}  // namespace engine_io
