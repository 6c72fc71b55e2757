#include "progress_relay.h"

#include <sys/types.h>

// A stream whose writes pass straight on to the target, noting the last character.
struct ProgressRelay::Watch {
  std::FILE* target;
  std::FILE* stream = nullptr;
  char last = '\n';

  static ssize_t Write(void* cookie, const char* from, std::size_t size) {
    auto& watch = *static_cast<Watch*>(cookie);
    std::size_t written = std::fwrite(from, 1, size, watch.target);
    // The engine flushes its stream where the line must show.
    std::fflush(watch.target);
    if (written > 0) watch.last = from[written - 1];
    return written > 0 ? static_cast<ssize_t>(written) : -1;
  }
};

ProgressRelay::ProgressRelay(std::FILE* target) : target_(target), watch_(new Watch{target}) {
  watch_->stream = fopencookie(watch_.get(), "w", {nullptr, &Watch::Write, nullptr, nullptr});
  if (!watch_->stream) {
    watch_.reset();
    return;
  }
  // As a terminal's standard output: each line as it ends.
  std::setvbuf(watch_->stream, nullptr, _IOLBF, BUFSIZ);
}

ProgressRelay::~ProgressRelay() { Close(); }

std::FILE* ProgressRelay::stream() const { return watch_ ? watch_->stream : target_; }

void ProgressRelay::Close() {
  if (!watch_) return;
  std::fclose(watch_->stream);
  // The engine ends its own lines with "\r\n".
  if (watch_->last != '\n') {
    std::fputs("\r\n", target_);
    std::fflush(target_);
  }
  watch_.reset();
}
