// The progress lines on standard output, or wherever the caller sends them:
// the sampling rate, the opening line, a step line per percent and the
// total time.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace engine_io {

// Where the lines go; nowhere when the stream is null.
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

  void SamplingRate(std::uint32_t rate) { Print("Sampling rate: %u\r\n", rate); }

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

// Towards a device the steps count the frames read, once frames 0 and 1 (the
// one frame of a one-frame file) have primed the rate converter; the opening
// line comes with them.
class FrameProgress {
 public:
  FrameProgress(Log& log, std::uint32_t frameCount)
      : log_(log), primed_(std::min<std::uint32_t>(frameCount, 2)), total_(frameCount - primed_),
        steps_(log, total_, total_ / 100) {}

  // False while the priming frames are still unread.
  bool Report(std::uint64_t framesRead, std::uint32_t unread) {
    if (framesRead < primed_) return false;
    if (!opened_) log_.Opening();
    opened_ = true;
    steps_.Reach(unread);
    return true;
  }

 private:
  Log& log_;
  std::uint32_t primed_;
  std::uint32_t total_;
  Progress steps_;
  bool opened_ = false;
};

}  // namespace engine_io
