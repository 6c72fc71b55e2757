#include "convert_job.h"

#include <memory>
#include <string>
#include <utility>

#include "convert.h"
#include "file_status.h"
#include "messages.h"
#include "other_formats.h"
#include "output_file.h"
#include "spooled_input.h"
#include "wav_reader.h"

namespace {

JobOutcome Failed(std::string text) { return {false, std::move(text)}; }

std::string AlreadyExistsText(const std::string& path) { return path + " already exists; -f replaces it"; }

std::string InUseText(const std::string& path) {
  return path + " is in use by another program; close it there and try again";
}

bool IsStandardStream(const std::string& path) { return path == kStandardStream; }

// A standard stream is no file that the checks could find or compare.
FileStatus StatusOfPath(const std::string& path) {
  if (!IsStandardStream(path)) return StatusOf(path);
  FileStatus stream;
  stream.kind = FileKind::Other;
  return stream;
}

// How the messages name a path; "-" names a stream.
std::string Shown(const std::string& path, const char* stream) { return IsStandardStream(path) ? stream : path; }

bool NamedWav(const std::string& path) { return LowerExtension(path, kPathStyle) == "wav"; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The conversion itself, on open streams: in-process where the window's path
// does it, through the module of other formats otherwise.
MediaCall Convert(const Job& job, [[maybe_unused]] const JobSettings& settings, std::FILE* input, std::FILE* output,
                  std::FILE* log) {
#ifdef MSGWAV_HAS_MEDIA
  if (job.toWav && !job.format.empty()) return MediaDeviceTo(input, output, job.device, job.format, log);
  bool standard = job.toWav || settings.strict || (!settings.hq && !settings.normalize && CheckWavFile(input) == convOk);
  if (!standard) return MediaToDevice(input, output, job.device, settings.hq, settings.normalize, log);
  std::rewind(input);
#endif
  return {ConvertFile(input, output, job.toWav, job.device, log), {}};
}

}  // namespace

JobOutcome ConvertJob(const Job& job, const JobSettings& settings, std::FILE* log) {
  const bool fromStdin = IsStandardStream(job.input);
  const bool toStdout = IsStandardStream(job.output);
  const std::string inputName = Shown(job.input, "standard input");
  const std::string outputName = Shown(job.output, "standard output");

  FileStatus in = StatusOfPath(job.input);
  if (in.kind == FileKind::Missing || in.kind == FileKind::Directory) {
    return Failed(InputMissingMessage(job.input).text);
  }
  FileStatus out = StatusOfPath(job.output);
  if (SameFile(out, in)) return Failed(SameFileMessage(job.output).text);
  if (out.kind == FileKind::Directory) return Failed(CannotOpenMessage(job.output).text);
  if (out.kind == FileKind::Regular) {
    if (!settings.force) return Failed(AlreadyExistsText(job.output));
    // A file the user may not write stays, as fopen would leave it.
    if (!out.writable) return Failed(CannotOpenMessage(job.output).text);
  }

  SpooledInput spooled;
  OpenFailure failure = OpenFailure::None;
  std::unique_ptr<std::FILE, FileCloser> opened(fromStdin ? nullptr : OpenInput(job.input, failure));
  std::FILE* input = fromStdin ? spooled.Open() : opened.get();
  if (failure == OpenFailure::InUse) return Failed(InUseText(job.input));
  if (!input) return Failed(CannotOpenMessage(inputName).text);
  OutputFile output;
  bool existing = out.kind == FileKind::Regular;
  bool outputOpen = toStdout || (existing || out.kind == FileKind::Missing
                                     ? output.OpenReplacing(job.output, existing, settings.force)
                                     : output.OpenDirect(job.output));
  if (!outputOpen) return Failed(CannotOpenMessage(job.output).text);

  MediaCall call = Convert(job, settings, input, toStdout ? stdout : output.stream(), log);
  // A file named .wav that no reader recognises gets the window's words for it.
  if (call.code == convNotWav && NamedWav(job.input)) call.reason.clear();
  int result = call.code;
  if (result == convOk && std::ferror(input)) result = convReadError;
  if (result == convOk && toStdout && std::fflush(stdout) != 0) result = convWriteError;
  if (result == convReadError && !fromStdin && ReadFailedOnLock(input)) return Failed(InUseText(job.input));
  // The decoder's and the encoders' own words name the file they concern.
  if (!call.reason.empty() && result == call.code) {
    return Failed((job.toWav ? outputName : inputName) + ": " + call.reason);
  }
  // Read as the window reads it: a code without a failure text counts as success.
  Message message = ResultMessage(result, inputName, outputName, kPathStyle);
  if (message.kind != MessageKind::Success) return Failed(message.text);
  if (toStdout) return {true, {}};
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
  return Failed(ResultMessage(convWriteError, inputName, outputName, kPathStyle).text);
}
