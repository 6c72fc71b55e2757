// The command line turned into the list of conversions to run.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "file_names.h"

// How msgwav splits the paths it is given, and what it puts between a
// directory and a name. Windows itself takes "/" as well as "\".
#ifdef _WIN32
inline constexpr PathStyle kPathStyle = PathStyle::WindowsAnySlash;
inline constexpr char kDirectorySeparator = '\\';
#else
inline constexpr PathStyle kPathStyle = PathStyle::Posix;
inline constexpr char kDirectorySeparator = '/';
#endif

// One conversion: one input file, one output file, ConvertFile's two mode values.
struct Job {
  std::string input;
  std::string output;
  int toWav = 0;
  int device = 0;  // a DeviceFormat

  bool operator==(const Job&) const = default;
};

struct Options {
  std::vector<Job> jobs;
  bool force = false;
  bool quiet = false;
  unsigned parallel = 1;
};

// Exit status of a command line that cannot be run as given.
inline constexpr int kUsageErrorStatus = 2;

// Either options to run, or the exit status when parsing alone ends the
// program (--help, --version, a usage error); its text is then already written.
struct ParseResult {
  std::optional<Options> options;
  int exitStatus = 0;
};

// `args` without the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
