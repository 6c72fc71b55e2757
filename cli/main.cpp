// msgwav: converts voice message files from the command line.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch.h"
#include "console.h"
#include "convert_job.h"
#include "options.h"
#include "progress_relay.h"
#include "temp_files.h"
#include "utf8_files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The directory and those above it, as "mkdir -p" makes them.
bool MakeDirectory(const std::string& path, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(path), error);
  if (error) why = error.message();
  return !error;
}

int Run(const std::vector<std::string>& args) {
  const Language language = UserLanguage();
  std::ostringstream out, err;
  ParseResult parsed = ParseCommandLine(args, out, err, language);
  WriteText(stdout, out.str());
  WriteText(stderr, err.str());
  if (!parsed.options) return parsed.exitStatus;
  const Options& options = *parsed.options;

  for (const std::string& directory : options.directories) {
    if (std::string why; !MakeDirectory(directory, why)) {
      WriteText(stderr, "msgwav: " + Say(language, Sentence::CannotMakeDirectory, {directory, why}) + "\n");
      return 1;
    }
  }
  InstallTempFileCleanup();
  bool single = options.jobs.size() == 1;
  // One file shows the engine's own progress; several show one line each.
  // Where the output itself goes to standard output, the lines go to standard error.
  std::FILE* progress = single && options.jobs[0].output == kStandardStream ? stderr : stdout;
  std::optional<ProgressRelay> relay;
  if (single && !options.quiet) relay.emplace(progress);
  std::FILE* log = relay ? relay->stream() : nullptr;
  bool allConverted = true;
  RunJobs(options, language, log, [&](std::size_t i, const JobOutcome& outcome) {
    const Job& job = options.jobs[i];
    if (!outcome.ok) {
      allConverted = false;
      // A failure leaves the progress line open: the error goes on a line of its own.
      if (relay) relay->Close();
      WriteText(stderr, "msgwav: " + outcome.error + "\n");
    }
    if (!outcome.notice.empty()) WriteText(stderr, "msgwav: " + outcome.notice + "\n");
    if (!single && !options.quiet) {
      WriteText(stdout, Say(language, outcome.ok ? Sentence::BatchOk : Sentence::BatchFailed,
                            {job.input, job.output}) +
                            "\n");
    }
  });
  return allConverted ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
// MinGW's runtime would expand wildcards in the ANSI code page if this were
// set; msgwav expands them itself (ExpandWildcards).
extern "C" {
int _dowildcard = 0;
}

// The arguments as UTF-16, whatever the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  // The engine's lines end in "\r\n" of their own, which text mode would make
  // "\r\r\n"; and redirected output is UTF-8 as it is.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i]));
  return Run(args);
}
#else
int main(int argc, char** argv) { return Run({argv + 1, argv + argc}); }
#endif
