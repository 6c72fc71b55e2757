// Runs the built msgwav program and captures what it says.
#pragma once

#include <string>
#include <vector>

struct RunResult {
  int status;  // the exit status; on POSIX 128 + the signal when a signal ended it
  std::string out;
  std::string err;
};

#ifdef _WIN32
enum class Streams {
  Captured,  // standard output and error are read into the RunResult
  Console,   // both go to the test's console
};
using LaunchOption = Streams;
#else
enum class RunAs {
  Me,
  OrdinaryUser,  // user nobody when the tests run as root, who may write anything
};
using LaunchOption = RunAs;
#endif

// Runs msgwav with `args` in the directory `cwd`, standard input empty.
RunResult RunMsgwav(const std::vector<std::string>& args, const std::string& cwd, LaunchOption how = {});

// A msgwav process left running while the test acts on it. On POSIX it starts
// with the default action for every signal, as from an interactive shell.
class MsgwavProcess {
 public:
  MsgwavProcess(const std::vector<std::string>& args, const std::string& cwd, LaunchOption how = {});
  MsgwavProcess(const MsgwavProcess&) = delete;
  MsgwavProcess& operator=(const MsgwavProcess&) = delete;

#ifndef _WIN32
  void Signal(int signal);
#endif
  RunResult Wait();

 private:
#ifdef _WIN32
  void* process_;
  void* out_;
  void* err_;
#else
  int pid_;
  int out_;
  int err_;
#endif
};
