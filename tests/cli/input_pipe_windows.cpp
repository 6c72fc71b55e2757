#include <windows.h>

#include <stdexcept>

#include "input_pipe.h"
#include "utf8_files.h"

namespace {

// msgwav opens its input more than once: to look at it, then to read it.
// Each opening connects to an instance of the pipe of its own.
constexpr int kInstances = 4;

}  // namespace

struct InputPipe::Ends {
  struct Instance {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED connected{};  // its event is set once a reader has connected
    std::size_t sent = 0;
  };
  Instance instances[kInstances];
  std::string written;

  // Every reader gets everything written so far, whenever it connected.
  void Deliver() {
    for (Instance& instance : instances) {
      if (instance.pipe == INVALID_HANDLE_VALUE || instance.sent == written.size() ||
          WaitForSingleObject(instance.connected.hEvent, 0) != WAIT_OBJECT_0) {
        continue;
      }
      OVERLAPPED writing{};
      DWORD done;
      if (WriteFile(instance.pipe, written.data() + instance.sent, written.size() - instance.sent, nullptr,
                    &writing) ||
          GetLastError() == ERROR_IO_PENDING) {
        GetOverlappedResult(instance.pipe, &writing, &done, TRUE);
      }
      instance.sent = written.size();  // a reader that has gone gets nothing more
    }
  }
};

InputPipe::InputPipe(const ScratchDir&, const std::string& name) : ends_(std::make_unique<Ends>()) {
  static int made = 0;
  path_ = "\\\\.\\pipe\\msgwav-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made) +
          "-" + name;
  for (Ends::Instance& instance : ends_->instances) {
    instance.pipe =
        CreateNamedPipeW(Widen(path_).c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 1 << 16, 0, 0, nullptr);
    if (instance.pipe == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateNamedPipeW " + path_);
    instance.connected.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ConnectNamedPipe(instance.pipe, &instance.connected) && GetLastError() == ERROR_PIPE_CONNECTED) {
      SetEvent(instance.connected.hEvent);
    }
  }
}

InputPipe::~InputPipe() {
  Close();
  for (Ends::Instance& instance : ends_->instances) CloseHandle(instance.connected.hEvent);
}

bool InputPipe::Write(const std::string& bytes) {
  ends_->written += bytes;
  ends_->Deliver();
  return true;
}

void InputPipe::Close() {
  ends_->Deliver();
  for (Ends::Instance& instance : ends_->instances) {
    if (instance.pipe == INVALID_HANDLE_VALUE) continue;
    // Waits until the reader has what was written.
    FlushFileBuffers(instance.pipe);
    CloseHandle(instance.pipe);
    instance.pipe = INVALID_HANDLE_VALUE;
  }
}
