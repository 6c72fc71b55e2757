// The command line turned into the list of conversions to run.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "conversion.h"
#include "paths.h"
#include "presets.h"
#include "sentences.h"

// How msgwav splits the paths it is given, and what it puts between a
// directory and a name. Windows itself takes "/" as well as "\".
#ifdef _WIN32
inline constexpr PathStyle kPathStyle = PathStyle::WindowsAnySlash;
inline constexpr char kDirectorySeparator = '\\';
#else
inline constexpr PathStyle kPathStyle = PathStyle::Posix;
inline constexpr char kDirectorySeparator = '/';
#endif

// "-" for an input is standard input, for an output standard output.
inline constexpr const char* kStandardStream = "-";

// One conversion: one input file, one output file, and what to make of them.
struct Job {
  std::string input;
  std::string output;
  Conversion conversion;
  const Preset* preset = nullptr;  // the telephone system whose limits the output must keep

  bool operator==(const Job&) const = default;
};

struct Options {
  std::vector<Job> jobs;
  std::vector<std::string> directories;  // where the outputs go, to be made before they are written
  bool force = false;                    // replace existing outputs
  bool quiet = false;
  unsigned parallel = 1;
};

// Whether this build reads and writes the other audio formats and has --hq.
#ifdef MSGWAV_HAS_MEDIA
inline constexpr bool kHasMedia = true;
#else
inline constexpr bool kHasMedia = false;
#endif

// Exit status of a command line that cannot be run as given.
inline constexpr int kUsageErrorStatus = 2;

// Either options to run, or the exit status when parsing alone ends the
// program (--help, --version, a usage error); its text is then already written.
struct ParseResult {
  std::optional<Options> options;
  int exitStatus = 0;
};

// `args` without the program name; everything written is in `language`.
ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                             Language language);
