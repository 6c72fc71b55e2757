// stdio streams whose reads, writes and seeks are functions of the caller's,
// for a FILE* over memory or one that fails on cue. Made with fopencookie,
// which glibc and musl have and Windows' C runtime lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CallbackStream {
 public:
  // As read(2) and write(2): the count done, or -1 with errno set.
  using Read = std::function<std::ptrdiff_t(char* into, std::size_t size)>;
  using Write = std::function<std::ptrdiff_t(const char* from, std::size_t size)>;
  // Moves `offset` from SEEK_SET, SEEK_CUR or SEEK_END and sets it to where
  // the stream then is: 0, or -1 with errno set.
  using Seek = std::function<int(std::int64_t& offset, int whence)>;
  struct Functions {
    Read read;  // none: the stream cannot do it
    Write write;
    Seek seek;
  };

  CallbackStream(const char* mode, Functions functions);
  // Closes the stream: its last buffered writes still reach `write`.
  ~CallbackStream();
  CallbackStream(const CallbackStream&) = delete;
  CallbackStream& operator=(const CallbackStream&) = delete;

  std::FILE* get() const { return stream_; }

 private:
  Functions functions_;
  std::FILE* stream_;
};

// What a MemoryInput does wrong: fail like a disk, or shrink or lie about its
// size like a file that another program changes.
struct InputFaults {
  std::int64_t reportedSize = -1;        // where SEEK_END is; -1: the end of the bytes
  std::size_t failReadsFrom = SIZE_MAX;  // a read from here on fails with EIO
  bool seekFails = false;                // every seek fails with ESPIPE
};

// Bytes read as from a disk file: a seek past the end is allowed and reads
// there give nothing. fmemopen refuses such seeks, which would turn a chunk
// that overruns the file into a read error instead of the damage a real
// file shows.
class MemoryInput {
 public:
  // The bytes stay the caller's, and must outlive the stream.
  MemoryInput(const void* data, std::size_t size, InputFaults faults = {});
  explicit MemoryInput(const std::vector<std::uint8_t>& bytes, InputFaults faults = {})
      : MemoryInput(bytes.data(), bytes.size(), faults) {}
  MemoryInput(std::vector<std::uint8_t>&&, InputFaults = {}) = delete;

  std::FILE* get() const { return stream_.get(); }

 private:
  std::ptrdiff_t Read(char* into, std::size_t size);
  int Seek(std::int64_t& offset, int whence);

  const char* data_;
  std::size_t size_;
  InputFaults faults_;
  std::int64_t position_ = 0;
  CallbackStream stream_;  // last: closed while the rest is still there
};

// A write-only stream that keeps its first `kept` bytes and counts the rest,
// and fails like a full disk once `limit` bytes would be passed.
class MemoryOutput {
 public:
  explicit MemoryOutput(std::size_t limit, std::size_t kept = 64);

  std::FILE* get() const { return stream_.get(); }
  std::size_t size() const { return size_; }
  bool full() const { return full_; }
  const std::string& head() const { return head_; }

 private:
  std::ptrdiff_t Write(const char* from, std::size_t size);

  std::size_t limit_;
  std::size_t kept_;
  std::size_t size_ = 0;
  bool full_ = false;
  std::string head_;
  CallbackStream stream_;  // last: its closing writes find the rest still there
};
