#include "output_avio.h"

#include <cerrno>

#include "stream_io.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int kBufferSize = 64 * 1024;

// A pipe or a terminal reports no position.
bool CanSeek(std::FILE* file) { return engine_io::Tell(file) >= 0 && engine_io::Seek(file, 0, SEEK_CUR); }

int ErrnoError() { return AVERROR(errno != 0 ? errno : EIO); }

}  // namespace

OutputAvio::OutputAvio(std::FILE* file) : file_(file), seekable_(CanSeek(file)) {
  if (seekable_) start_ = engine_io::Tell(file);
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (!buffer) return;
  context_ = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &Write, seekable_ ? &Seek : nullptr);
  if (!context_) av_free(buffer);
}

OutputAvio::~OutputAvio() {
  if (!context_) return;
  // The context may have swapped its buffer for another.
  av_freep(&context_->buffer);
  avio_context_free(&context_);
}

bool OutputAvio::Flush() {
  if (context_) avio_flush(context_);
  // A full disk often shows only when stdio's own buffer is flushed.
  if (std::fflush(file_) != 0) writeFailed_ = true;
  return !WriteFailed();
}

// Byte is uint8_t or const uint8_t, as the library's version declares it.
template <class Byte>
int OutputAvio::Write(void* opaque, Byte* bytes, int count) {
  auto* self = static_cast<OutputAvio*>(opaque);
  errno = 0;
  if (std::fwrite(bytes, 1, static_cast<std::size_t>(count), self->file_) ==
      static_cast<std::size_t>(count)) {
    return count;
  }
  self->writeFailed_ = true;
  return ErrnoError();
}

std::int64_t OutputAvio::Seek(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<OutputAvio*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return AVERROR(ENOSYS);  // optional, and no muxer here needs it
  if (whence == SEEK_SET) offset += self->start_;
  errno = 0;
  if (!engine_io::Seek(self->file_, offset, whence)) return ErrnoError();
  return engine_io::Tell(self->file_) - self->start_;
}
