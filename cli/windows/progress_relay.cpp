#include "progress_relay.h"

#include <fcntl.h>
#include <io.h>

#include <thread>

// Windows' C runtime makes no stream over callbacks: the lines go through a
// pipe, which a thread empties into the target, noting the last character.
struct ProgressRelay::Watch {
  std::FILE* target;
  std::FILE* writeEnd = nullptr;
  int readEnd = -1;
  char last = '\n';
  std::thread relay{};

  void Relay() {
    char chunk[512];
    for (int got; (got = _read(readEnd, chunk, sizeof chunk)) > 0;) {
      std::fwrite(chunk, 1, static_cast<std::size_t>(got), target);
      std::fflush(target);
      last = chunk[got - 1];
    }
  }
};

ProgressRelay::ProgressRelay(std::FILE* target) : target_(target) {
  int ends[2];
  // Not inherited: a child would hold the write end open.
  if (_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) return;
  std::FILE* writeEnd = _fdopen(ends[1], "wb");
  if (!writeEnd) {
    _close(ends[0]);
    _close(ends[1]);
    return;
  }
  // Each write goes through at once, as to a console.
  std::setvbuf(writeEnd, nullptr, _IONBF, 0);
  watch_.reset(new Watch{target, writeEnd, ends[0]});
  watch_->relay = std::thread(&Watch::Relay, watch_.get());
}

ProgressRelay::~ProgressRelay() { Close(); }

std::FILE* ProgressRelay::stream() const { return watch_ ? watch_->writeEnd : target_; }

void ProgressRelay::Close() {
  if (!watch_) return;
  std::fclose(watch_->writeEnd);
  watch_->relay.join();
  _close(watch_->readEnd);
  // The engine ends its own lines with "\r\n".
  if (watch_->last != '\n') {
    std::fputs("\r\n", target_);
    std::fflush(target_);
  }
  watch_.reset();
}
