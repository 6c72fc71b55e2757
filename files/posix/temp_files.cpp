#include "temp_files.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// A signal handler may touch only lock-free atomics and fixed buffers.
enum SlotState : int { kFree, kCreating, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

Slot g_slots[kMaxTempFiles];
std::atomic<bool> g_exiting{false};

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void RemoveTempFilesAndDie(int signal) {
  g_exiting.store(true);
  for (Slot& slot : g_slots) {
    int state;
    // A file being created on another thread is live a system call later.
    while ((state = slot.state.load()) == kCreating) {
    }
    if (state == kLive) unlink(slot.path);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Keeps the handler off this thread while it holds a slot in kCreating,
// where the handler would wait for it forever.
class CleanupSignalsBlocked {
 public:
  CleanupSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCleanupSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~CleanupSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

}  // namespace

void InstallTempFileCleanup() {
  for (int s : kCleanupSignals) {
    struct sigaction old {};
    sigaction(s, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // e.g. under nohup
    struct sigaction action {};
    action.sa_handler = RemoveTempFilesAndDie;
    sigemptyset(&action.sa_mask);
    for (int other : kCleanupSignals) sigaddset(&action.sa_mask, other);
    sigaction(s, &action, nullptr);
  }
}

TempFile::~TempFile() { Forget(); }

std::FILE* TempFile::Create(const std::string& pathTemplate) {
  Forget();
  failure_ = CreateFailure::Other;
  if (pathTemplate.size() >= PATH_MAX) return nullptr;
  CleanupSignalsBlocked blocked;
  for (int i = 0; i < kMaxTempFiles && slot_ < 0; ++i) {
    int expected = kFree;
    if (g_slots[i].state.compare_exchange_strong(expected, kCreating)) slot_ = i;
  }
  if (slot_ < 0) return nullptr;
  Slot& slot = g_slots[slot_];
  // After claiming the slot: a handler that started earlier has seen it.
  if (g_exiting.load()) {
    slot.state.store(kFree);
    slot_ = -1;
    return nullptr;
  }
  std::memcpy(slot.path, pathTemplate.c_str(), pathTemplate.size() + 1);
  int fd = mkstemp(slot.path);
  std::FILE* stream = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (stream == nullptr) {
    failure_ = CreateFailureOf(errno);
    if (fd >= 0) {
      close(fd);
      unlink(slot.path);
    }
    slot.state.store(kFree);
    slot_ = -1;
    return nullptr;
  }
  path_ = slot.path;
  failure_ = CreateFailure::None;
  slot.state.store(kLive);
  return stream;
}

void TempFile::Forget() {
  path_.clear();
  if (slot_ < 0) return;
  g_slots[slot_].state.store(kFree);
  slot_ = -1;
}
