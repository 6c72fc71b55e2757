// msgwav: converts voice message files from the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "batch.h"
#include "convert_job.h"
#include "options.h"
#include "temp_files.h"

int main(int argc, char** argv) {
  ParseResult parsed = ParseCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);
  if (!parsed.options) return parsed.exitStatus;
  const Options& options = *parsed.options;

  InstallTempFileCleanup();
  JobSettings settings{options.force, DefaultNewFileMode()};
  bool single = options.jobs.size() == 1;
  // One file shows the engine's own progress; several show one line each.
  std::FILE* log = single && !options.quiet ? stdout : nullptr;
  bool allConverted = true;
  RunJobs(options.jobs, settings, options.parallel, log, [&](std::size_t i, const JobOutcome& outcome) {
    const Job& job = options.jobs[i];
    if (!outcome.ok) {
      allConverted = false;
      std::fprintf(stderr, "msgwav: %s\n", outcome.error.c_str());
    }
    if (!single && !options.quiet) {
      std::printf("%s -> %s: %s\n", job.input.c_str(), job.output.c_str(), outcome.ok ? "ok" : "failed");
    }
  });
  return allConverted ? 0 : 1;
}
