/*
 * Feeds msgwav through a FIFO that the constructor makes in the test's directory and Close() ends.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "input_pipe.h"

struct InputPipe::Ends {
  std::string fifo;
  int writer = -1;
};

InputPipe::InputPipe(const ScratchDir& dir, const std::string& name)
    : path_(name), ends_(std::make_unique<Ends>(Ends{dir / name})) {
  if (mkfifo(ends_->fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + ends_->fifo);
}

InputPipe::~InputPipe() { Close(); }

bool InputPipe::Write(const std::string& bytes) {
  // Opening for writing blocks until a reader opens the FIFO, so it waits for the first Write.
  if (ends_->writer < 0) ends_->writer = open(ends_->fifo.c_str(), O_WRONLY);
  return ends_->writer >= 0 &&
         write(ends_->writer, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void InputPipe::Close() {
  if (ends_->writer >= 0) close(ends_->writer);
  // Makes a second Close(), such as the destructor's, do nothing.
  ends_->writer = -1;
}
