/*
 * Runs the program in a forked child whose output goes to in-memory files rather than pipes, so
 * that the parent can wait for the exit first and read afterwards without a full pipe blocking the
 * child.
 */
#include "run_msgwav.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  // The child's writes moved the offset that both processes share, so reading starts with a
  // rewind.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

}  // namespace

RunResult RunMsgwav(const std::vector<std::string>& args, const std::string& cwd, RunAs as) {
  int out = memfd_create("msgwav-out", 0);
  int err = memfd_create("msgwav-err", 0);
  std::vector<char*> argv{const_cast<char*>(MSGWAV_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    if (chdir(cwd.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    constexpr uid_t kNobody = 65534;
    // Groups go first: once setuid has dropped root, the process may no longer change them.
    if (as == RunAs::OrdinaryUser && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(127);
    }
    execv(MSGWAV_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, ReadAll(out), ReadAll(err)};
}
