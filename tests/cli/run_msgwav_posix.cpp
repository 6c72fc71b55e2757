/*
 * Starts the program in a forked child and collects its exit status and output, which goes to
 * in-memory files read after the exit. The constructor returns once the child is forked, so a test
 * can signal it before waiting; the Run functions wait at once. A setup step that fails in the
 * child shows up as exit status 127, not as an exception.
 */
#include "run_msgwav.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

}  // namespace

MsgwavProcess::MsgwavProcess(const std::vector<std::string>& args, const std::string& cwd, RunAs as,
                             const std::vector<std::string>& locale, Errors errors)
    : out_(memfd_create("msgwav-out", 0)), err_(memfd_create("msgwav-err", 0)) {
  std::vector<char*> argv{const_cast<char*>(MSGWAV_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // A test run in the background would pass on ignored SIGINT and SIGQUIT.
    for (int s = 1; s < NSIG; ++s) std::signal(s, SIG_DFL);
    // The signal mask outlives both fork and exec, so a signal blocked in the test would stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int in = open("/dev/null", O_RDONLY);
    // When joined, both streams share one open file and its offset, so writes land in the order
    // made and err_ stays empty.
    if (chdir(cwd.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out_, 1) < 0 ||
        dup2(errors == Errors::Joined ? out_ : err_, 2) < 0) {
      _exit(127);
    }
    // Opened before giving up root and run from the open file: the build
    // may lie under a directory that the ordinary user cannot enter.
    int exe = open(MSGWAV_EXE, O_RDONLY | O_CLOEXEC);
    constexpr uid_t kNobody = 65534;
    if (exe < 0 || (as == RunAs::OrdinaryUser && geteuid() == 0 &&
                    (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))) {
      _exit(127);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    // putenv keeps the pointer itself, so these strings must last until the exec.
    for (const std::string& setting : locale) putenv(const_cast<char*>(setting.c_str()));
    fexecve(exe, argv.data(), environ);
    _exit(127);
  }
}

void MsgwavProcess::Signal(int signal) { kill(pid_, signal); }

// Call once, after any Signal: it reaps the child, whose pid may then be reused, and closes both
// files. A child ended by SIGINT, signal 2, gives 130.
RunResult MsgwavProcess::Wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, ReadAll(out_), ReadAll(err_)};
}

RunResult RunMsgwav(const std::vector<std::string>& args, const std::string& cwd, RunAs as) {
  return MsgwavProcess(args, cwd, as).Wait();
}

RunResult RunMsgwavWithLocale(const std::vector<std::string>& args, const std::string& cwd,
                              const std::vector<std::string>& locale) {
  return MsgwavProcess(args, cwd, RunAs::Me, locale).Wait();
}

RunResult RunMsgwavJoined(const std::vector<std::string>& args, const std::string& cwd) {
  return MsgwavProcess(args, cwd, RunAs::Me, {"LC_ALL=C.UTF-8"}, Errors::Joined).Wait();
}
