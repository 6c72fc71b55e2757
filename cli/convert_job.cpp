#include "convert_job.h"

#include <memory>
#include <string>
#include <utility>

#include "convert.h"
#include "file_status.h"
#include "messages.h"
#include "output_file.h"

namespace {

JobOutcome Failed(std::string text) { return {false, std::move(text)}; }

std::string AlreadyExistsText(const std::string& path) { return path + " already exists; -f replaces it"; }

std::string InUseText(const std::string& path) {
  return path + " is in use by another program; close it there and try again";
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

JobOutcome ConvertJob(const Job& job, const JobSettings& settings, std::FILE* log) {
  FileStatus in = StatusOf(job.input);
  if (in.kind == FileKind::Missing || in.kind == FileKind::Directory) {
    return Failed(InputMissingMessage(job.input).text);
  }
  FileStatus out = StatusOf(job.output);
  if (SameFile(out, in)) return Failed(SameFileMessage(job.output).text);
  if (out.kind == FileKind::Directory) return Failed(CannotOpenMessage(job.output).text);
  if (out.kind == FileKind::Regular) {
    if (!settings.force) return Failed(AlreadyExistsText(job.output));
    // A file the user may not write stays, as fopen would leave it.
    if (!out.writable) return Failed(CannotOpenMessage(job.output).text);
  }

  OpenFailure failure;
  std::unique_ptr<std::FILE, FileCloser> input(OpenInput(job.input, failure));
  if (failure == OpenFailure::InUse) return Failed(InUseText(job.input));
  if (!input) return Failed(CannotOpenMessage(job.input).text);
  OutputFile output;
  bool existing = out.kind == FileKind::Regular;
  bool opened = existing || out.kind == FileKind::Missing
                    ? output.OpenReplacing(job.output, existing, settings.force)
                    : output.OpenDirect(job.output);
  if (!opened) return Failed(CannotOpenMessage(job.output).text);

  int result = ConvertFile(input.get(), output.stream(), job.toWav, job.device, log);
  if (result == convOk && std::ferror(input.get())) result = convReadError;
  if (result == convReadError && ReadFailedOnLock(input.get())) return Failed(InUseText(job.input));
  // Read as the window reads it: a code without a failure text counts as success.
  Message message = ResultMessage(result, job.input, job.output, kPathStyle);
  if (message.kind != MessageKind::Success) return Failed(message.text);
  switch (output.Commit()) {
    case CommitResult::Done:
      return {true, {}};
    case CommitResult::OutputExists:
      return Failed(AlreadyExistsText(job.output));
    case CommitResult::OutputInUse:
      return Failed(InUseText(job.output));
    case CommitResult::WriteFailed:
      break;
  }
  return Failed(ResultMessage(convWriteError, job.input, job.output, kPathStyle).text);
}
