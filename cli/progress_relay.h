// The engine's progress lines on their way to the terminal, watched so that
// msgwav knows whether the last thing written there is a progress line still
// open, which an error would otherwise be printed onto.
#pragma once

#include <cstdio>
#include <memory>

class ProgressRelay {
 public:
  explicit ProgressRelay(std::FILE* target);
  ProgressRelay(const ProgressRelay&) = delete;
  ProgressRelay& operator=(const ProgressRelay&) = delete;
  ~ProgressRelay();  // Close()

  // Where the engine writes its lines; the target itself where no watched
  // stream can be made.
  std::FILE* stream() const;

  // Once nothing more is written: waits until all of it has reached the
  // target, and ends there a line that was left open.
  void Close();

  struct Watch;  // posix/ and windows/ each have theirs

 private:
  std::FILE* target_;
  std::unique_ptr<Watch> watch_;
};
