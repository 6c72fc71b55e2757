// An input that msgwav reads as the test writes it, so that the test can act
// while msgwav waits for the rest: a FIFO in the test's directory, or on
// Windows a named pipe.
#pragma once

#include <memory>
#include <string>

#include "scratch_dir.h"

class InputPipe {
 public:
  // `name` ends in the extension that tells msgwav the input's kind.
  InputPipe(const ScratchDir& dir, const std::string& name);
  ~InputPipe();  // ends the input if Close() did not
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  // As msgwav, run in the test's directory, is to be given it.
  const std::string& path() const { return path_; }
  // Adds `bytes` to the input, which msgwav reads once it has opened it. The
  // first write may wait for that. False when it fails.
  bool Write(const std::string& bytes);
  // msgwav reads what was written, then the end of the input.
  void Close();

 private:
  struct Ends;
  std::string path_;
  std::unique_ptr<Ends> ends_;
};
