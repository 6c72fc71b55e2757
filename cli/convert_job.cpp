#include "convert_job.h"

#include <memory>
#include <string>
#include <utility>

#include "conversion_runner.h"
#include "file_status.h"
#include "output_file.h"
#include "path_check.h"
#include "preset_files.h"
#include "sentences.h"
#include "spooled_input.h"
#include "stream_io.h"

namespace {

JobOutcome Failed(std::string text) { return {false, std::move(text)}; }

bool IsStandardStream(const std::string& path) { return path == kStandardStream; }

// A standard stream is no file that the checks could find or compare.
FileStatus StatusOfPath(const std::string& path) {
  if (!IsStandardStream(path)) return StatusOf(path);
  FileStatus stream;
  stream.kind = FileKind::Other;
  return stream;
}

bool NamedWav(const std::string& path) { return LowerExtension(path, kPathStyle) == "wav"; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Why the output of a telephone system's job would not do there; empty
// when it keeps the system's limits.
std::string OutsideLimits(const Job& job, std::FILE* written, Language language) {
  if (!engine_io::Seek(written, 0, SEEK_END)) return {};
  const std::int64_t size = engine_io::Tell(written);
  return BeyondLimits(*job.preset, job.conversion.MessageFile(), static_cast<std::uint64_t>(size), job.output,
                      language);
}

}  // namespace

JobOutcome ConvertJob(const Job& job, bool force, Language userLanguage, std::FILE* log) {
  // --strict is the window's behaviour, and speaks its words.
  const Language language = job.conversion.settings.strict ? Language::Russian : userLanguage;
  const bool fromStdin = IsStandardStream(job.input);
  const bool toStdout = IsStandardStream(job.output);
  const std::string inputName = fromStdin ? Say(language, Sentence::StandardInput) : job.input;
  const std::string outputName = toStdout ? Say(language, Sentence::StandardOutput) : job.output;
  auto inUse = [language](const std::string& path) { return Failed(Say(language, Sentence::InUse, {path})); };

  const FileStatus in = StatusOfPath(job.input);
  const FileStatus out = StatusOfPath(job.output);
  switch (CheckPaths(in, out, force)) {
    case PathProblem::None:
      break;
    case PathProblem::InputMissing:
      return Failed(InputMissingMessage(job.input, language).text);
    case PathProblem::SameFile:
      return Failed(SameFileMessage(job.output, language).text);
    case PathProblem::OutputExists:
      return Failed(Say(language, Sentence::AlreadyExists, {job.output}));
    case PathProblem::OutputIsDirectory:
    case PathProblem::OutputNotWritable:  // it stays, as fopen would leave it
      return Failed(CannotOpenMessage(job.output, language).text);
  }

  SpooledInput spooled;
  OpenFailure failure = OpenFailure::None;
  std::unique_ptr<std::FILE, FileCloser> opened(fromStdin ? nullptr : OpenInput(job.input, failure));
  std::FILE* input = fromStdin ? spooled.Open() : opened.get();
  if (failure == OpenFailure::InUse) return inUse(job.input);
  if (!input) return Failed(CannotOpenMessage(inputName, language).text);
  OutputFile output;
  // Only a file that exists has anything to lose in a crash: new files skip the wait for the disk.
  const bool outputOpen =
      toStdout || output.OpenFor(job.output, out, /*durable=*/out.kind == FileKind::Regular, force);
  if (!outputOpen) return Failed(CannotCreateMessage(job.output, output.failure(), language).text);

  MediaFailure call = RunConversion(job.conversion, input, toStdout ? stdout : output.stream(), log);
  // A build without the module never speaks of it: a file that only the
  // module could read gets the WAV reader's words, as in the window.
  if (!kHasMedia && call.reason == MediaReason::ModuleMissing) call.reason = MediaReason::None;
  // A file named .wav that no reader recognises gets the window's words for it.
  if (FoundNoRecording(call.reason) && NamedWav(job.input)) call.reason = MediaReason::None;
  ConvResult result = call.code;
  if (result == convOk && std::ferror(input)) result = convReadError;
  if (result == convOk && toStdout && std::fflush(stdout) != 0) result = convWriteError;
  if (result == convReadError && !fromStdin && ReadFailedOnLock(input)) return inUse(job.input);
  // The module's own reasons name what went wrong in the file they concern.
  if (call.reason != MediaReason::None && result == call.code) {
    const bool inInput = call.reason == MediaReason::ModuleMissing || call.reason == MediaReason::GsmWavLayout ||
                         call.reason == MediaReason::GsmBadFrame;
    const std::string& concerned = inInput ? inputName : job.conversion.ToWav() ? outputName : inputName;
    return Failed(concerned + ": " + Say(language, call));
  }
  // Read as the window reads it: a code without a failure text counts as success.
  Message message = ResultMessage(result, inputName, outputName, kPathStyle, language);
  if (message.kind != MessageKind::Success) return Failed(message.text);
  std::string notice;
  if (call.lowered) notice = Say(language, Sentence::LevelLowered, {outputName, Seconds(call.level)});
  // --strict is the window as it was, which said nothing of it.
  if (call.clipped > 0 && !job.conversion.settings.strict)
    notice = Say(language, Sentence::Clipped,
                 {outputName, Share(call.clipped, call.samples), std::to_string(call.clipped)});
  if (toStdout) return {true, {}, notice};
  if (job.preset) {
    if (std::string beyond = OutsideLimits(job, output.stream(), language); !beyond.empty())
      return Failed(beyond);
  }
  switch (output.Commit()) {
    case CommitResult::Done:
      return {true, {}, notice};
    case CommitResult::OutputExists:
      return Failed(Say(language, Sentence::AlreadyExists, {job.output}));
    case CommitResult::OutputInUse:
      return inUse(job.output);
    case CommitResult::WriteFailed:
      break;
  }
  return Failed(ResultMessage(convWriteError, inputName, outputName, kPathStyle, language).text);
}
