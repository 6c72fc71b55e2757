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

// Runs msgwav with `args` in the directory `cwd`, standard input empty. On
// POSIX it runs in the C.UTF-8 locale, so speaking English, whatever the
// test's own; RunMsgwavWithLocale sets LC_ALL, LC_MESSAGES and LANG as given
// ("NAME=value" each, the others unset).
RunResult RunMsgwav(const std::vector<std::string>& args, const std::string& cwd, LaunchOption how = {});
#ifndef _WIN32
RunResult RunMsgwavWithLocale(const std::vector<std::string>& args, const std::string& cwd,
                              const std::vector<std::string>& locale);
#endif

// Runs msgwav with its standard error joined to its standard output, as
// "2>&1" joins them and as a terminal shows both: `out` has all it wrote.
RunResult RunMsgwavJoined(const std::vector<std::string>& args, const std::string& cwd);

enum class Errors { Apart, Joined };

// A msgwav process left running while the test acts on it. On POSIX it starts
// with the default action for every signal, as from an interactive shell.
class MsgwavProcess {
 public:
  MsgwavProcess(const std::vector<std::string>& args, const std::string& cwd, LaunchOption how = {},
                const std::vector<std::string>& locale = {"LC_ALL=C.UTF-8"}, Errors errors = Errors::Apart);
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
