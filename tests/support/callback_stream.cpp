/*
 * Puts a FILE* in front of std::function callbacks that the CallbackStream itself holds. stdio
 * hands their address back as the cookie, and the Through functions cast it and forward the call.
 * MemoryInput and MemoryOutput pass lambdas that capture this, so stdio's calls end in their own
 * methods. These objects must therefore stay at one address while the stream is open.
 */
#include "callback_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

using Functions = CallbackStream::Functions;

// glibc passes a seek an off64_t, musl an off_t.
template <typename>
struct SeekOffsetOf;
template <typename Offset>
struct SeekOffsetOf<int(void*, Offset*, int)> {
  using Type = Offset;
};
using SeekOffset = SeekOffsetOf<cookie_seek_function_t>::Type;

ssize_t ReadThrough(void* cookie, char* into, std::size_t size) {
  return static_cast<Functions*>(cookie)->read(into, size);
}

ssize_t WriteThrough(void* cookie, const char* from, std::size_t size) {
  return static_cast<Functions*>(cookie)->write(from, size);
}

// Works on a 64-bit copy and writes it back only on success, so a failed seek leaves stdio's
// offset as it was.
int SeekThrough(void* cookie, SeekOffset* offset, int whence) {
  std::int64_t at = *offset;
  if (static_cast<Functions*>(cookie)->seek(at, whence) != 0) return -1;
  *offset = static_cast<SeekOffset>(at);
  return 0;
}

}  // namespace

CallbackStream::CallbackStream(const char* mode, Functions functions) : functions_(std::move(functions)) {
  // A missing function becomes a null pointer, because calling an empty std::function would throw
  // from inside the C library.
  cookie_io_functions_t io{functions_.read ? ReadThrough : nullptr, functions_.write ? WriteThrough : nullptr,
                           functions_.seek ? SeekThrough : nullptr, nullptr};
  stream_ = fopencookie(&functions_, mode, io);
  if (!stream_) throw std::runtime_error("fopencookie failed");
}

CallbackStream::~CallbackStream() { std::fclose(stream_); }

MemoryInput::MemoryInput(const void* data, std::size_t size, InputFaults faults)
    : data_(static_cast<const char*>(data)),
      size_(size),
      faults_(faults),
      stream_("rb", {[this](char* into, std::size_t count) { return Read(into, count); }, nullptr,
                     [this](std::int64_t& offset, int whence) { return Seek(offset, whence); }}) {}

std::ptrdiff_t MemoryInput::Read(char* into, std::size_t size) {
  const auto at = static_cast<std::uint64_t>(position_);
  // Tested before the end of the data, so a fault placed exactly at the end gives EIO and not end
  // of file.
  if (at >= faults_.failReadsFrom) return errno = EIO, -1;
  const std::uint64_t available = at < size_ ? size_ - at : 0;
  // A read that starts before the fault stops short at it: with 100 bytes, a fault at 60 and the
  // position at 40, it gives 20 bytes and the next read fails.
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>({size, available, faults_.failReadsFrom - at}));
  if (count > 0) std::memcpy(into, data_ + at, count);
  position_ += static_cast<std::int64_t>(count);
  return static_cast<std::ptrdiff_t>(count);
}

int MemoryInput::Seek(std::int64_t& offset, int whence) {
  if (faults_.seekFails) return errno = ESPIPE, -1;
  const std::int64_t end =
      faults_.reportedSize >= 0 ? faults_.reportedSize : static_cast<std::int64_t>(size_);
  const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : end;
  // Only a positive offset can overflow, since base is zero or more in all three cases.
  if (offset > 0 && base > INT64_MAX - offset) return errno = EOVERFLOW, -1;
  if (base + offset < 0) return errno = EINVAL, -1;
  position_ = offset = base + offset;
  return 0;
}

MemoryOutput::MemoryOutput(std::size_t limit, std::size_t kept)
    : limit_(limit),
      kept_(kept),
      stream_("wb", {nullptr, [this](const char* from, std::size_t count) { return Write(from, count); },
                     nullptr}) {}

std::ptrdiff_t MemoryOutput::Write(const char* from, std::size_t size) {
  // A write that would pass the limit is refused whole: at 90 of 100 bytes, 10 more fit and 11
  // store nothing. Failure is reported as 0, the error value fopencookie expects from a write
  // function.
  if (size_ + size > limit_) {
    full_ = true;
    errno = ENOSPC;
    return 0;
  }
  if (head_.size() < kept_) head_.append(from, std::min(size, kept_ - head_.size()));
  size_ += size;
  return static_cast<std::ptrdiff_t>(size);
}
