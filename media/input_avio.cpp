/*
 * Lets libavformat read and seek a std::FILE* through callbacks, counting offsets from where the
 * file stood at construction. FFmpeg holds a pointer to this object, which must therefore outlive
 * the context's use. Both callbacks and Size() share the file's one position.
 */
#include "input_avio.h"

#include "stream_io.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <sys/types.h>

#include <cerrno>

namespace {

// Large reads, like the standard WAV path's.
constexpr int kBufferSize = 64 * 1024;

}  // namespace

InputAvio::InputAvio(std::FILE* file) : file_(file), start_(engine_io::Tell(file)) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
  if (!buffer) return;
  // Where the position cannot be told, no seek callback is given and FFmpeg treats the input as a
  // plain stream.
  context_ = avio_alloc_context(buffer, kBufferSize, 0, this, Read, nullptr, start_ >= 0 ? Seek : nullptr);
  if (!context_) av_free(buffer);
}

InputAvio::~InputAvio() {
  if (!context_) return;
  // FFmpeg may have replaced the buffer it was given.
  av_freep(&context_->buffer);
  avio_context_free(&context_);
}

std::int64_t InputAvio::Size() const {
  const std::int64_t here = engine_io::Tell(file_);
  if (here < 0 || !engine_io::Seek(file_, 0, SEEK_END)) return -1;
  const std::int64_t end = engine_io::Tell(file_);
  // The position is put back, since the next Read goes on from it.
  if (!engine_io::Seek(file_, here, SEEK_SET) || end < start_) return -1;
  return end - start_;
}

int InputAvio::Read(void* opaque, std::uint8_t* bytes, int count) {
  auto* self = static_cast<InputAvio*>(opaque);
  errno = 0;
  const std::size_t got = std::fread(bytes, 1, static_cast<std::size_t>(count), self->file_);
  // A short read still counts; the end or an error is reported by a later call that gets nothing.
  if (got > 0) return static_cast<int>(got);
  if (!std::ferror(self->file_)) return AVERROR_EOF;
  if (self->readError_ == 0) self->readError_ = errno != 0 ? errno : EIO;
  return AVERROR(self->readError_);
}

std::int64_t InputAvio::Seek(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<InputAvio*>(opaque);
  // FFmpeg may add this flag to whence, which would spoil the comparisons below.
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) {
    const std::int64_t size = self->Size();
    return size < 0 ? AVERROR(ENOSYS) : size;
  }
  // With start_ at 100, offset 20 seeks to 120 and returns 20.
  if (whence == SEEK_SET) offset += self->start_;
  errno = 0;
  if (!engine_io::Seek(self->file_, offset, whence)) return AVERROR(errno != 0 ? errno : EINVAL);
  return engine_io::Tell(self->file_) - self->start_;
}
