#include "convert_job.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "convert.h"
#include "messages.h"
#include "output_file.h"

namespace {

JobOutcome Failed(std::string text) { return {false, std::move(text)}; }

// A symlinked output is written through to the file it points to.
std::string ReplacedPath(const std::string& output) {
  struct stat link;
  if (lstat(output.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return output;
  std::unique_ptr<char, decltype(&std::free)> target(realpath(output.c_str(), nullptr), &std::free);
  return target ? std::string(target.get()) : output;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

mode_t DefaultNewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

JobOutcome ConvertJob(const Job& job, const JobSettings& settings, std::FILE* log) {
  struct stat in;
  if (stat(job.input.c_str(), &in) != 0 || S_ISDIR(in.st_mode)) {
    return Failed(InputMissingMessage(job.input).text);
  }
  struct stat out;
  bool outputExists = stat(job.output.c_str(), &out) == 0;
  bool replacing = !outputExists || S_ISREG(out.st_mode);
  mode_t mode = settings.newFileMode;
  if (outputExists) {
    if (out.st_dev == in.st_dev && out.st_ino == in.st_ino) {
      return Failed(SameFileMessage(job.output).text);
    }
    if (S_ISDIR(out.st_mode)) return Failed(CannotOpenMessage(job.output).text);
    if (S_ISREG(out.st_mode)) {
      if (!settings.force) return Failed(job.output + " already exists; -f replaces it");
      // A file the user may not write stays, as fopen would leave it.
      if (access(job.output.c_str(), W_OK) != 0) return Failed(CannotOpenMessage(job.output).text);
      mode = out.st_mode & 07777;
    }
  }

  std::unique_ptr<std::FILE, FileCloser> input(std::fopen(job.input.c_str(), "rb"));
  if (!input) return Failed(CannotOpenMessage(job.input).text);
  OutputFile output;
  bool opened =
      replacing ? output.OpenReplacing(ReplacedPath(job.output), mode, outputExists) : output.OpenDirect(job.output);
  if (!opened) return Failed(CannotOpenMessage(job.output).text);

  int result = ConvertFile(input.get(), output.stream(), job.toWav, job.device, log);
  if (result == convOk && std::ferror(input.get())) result = convReadError;
  // Read as the window reads it: a code without a failure text counts as success.
  Message message = ResultMessage(result, job.input, job.output);
  if (message.kind == MessageKind::Success && !output.Commit()) {
    message = ResultMessage(convWriteError, job.input, job.output);
  }
  if (message.kind != MessageKind::Success) return Failed(message.text);
  return {true, {}};
}
