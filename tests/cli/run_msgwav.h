// Runs the built msgwav program and captures what it says.
#pragma once

#include <string>
#include <vector>

struct RunResult {
  int status;  // the exit status; 128 + the signal when a signal ended it
  std::string out;
  std::string err;
};

enum class RunAs {
  Me,
  OrdinaryUser,  // user nobody when the tests run as root, who may write anything
};

// Runs msgwav with `args` in the directory `cwd`, standard input empty.
RunResult RunMsgwav(const std::vector<std::string>& args, const std::string& cwd, RunAs as = RunAs::Me);

// A msgwav process left running while the test acts on it. It starts with
// the default action for every signal, as from an interactive shell.
class MsgwavProcess {
 public:
  MsgwavProcess(const std::vector<std::string>& args, const std::string& cwd, RunAs as = RunAs::Me);
  MsgwavProcess(const MsgwavProcess&) = delete;
  MsgwavProcess& operator=(const MsgwavProcess&) = delete;

  void Signal(int signal);
  RunResult Wait();

 private:
  int pid_;
  int out_;
  int err_;
};
