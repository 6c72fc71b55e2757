// The engine for the page. A file's bytes go through the runner as msgwav
// takes them, FFmpeg's decoders included; the microphone's greeting comes as
// its float channels and goes through the same chain behind another source.
#include <emscripten.h>
#include <stdio.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch_plan.h"
#include "channel_mix.h"
#include "conversion_runner.h"
#include "decoded_input.h"
#include "media_client.h"
#include "modes.h"
#include "preset_files.h"
#include "sentences.h"
#include "soxr_resampler.h"
#include "stored_zip.h"
#include "to_device.h"

namespace {

// The planned name of the output being made (msgwav_output_name).
char gOutputName[1024];

// The last plan, or an output made whole, kept until the next one or a release.
char* gOutput = nullptr;
size_t gOutputSize = 0;

void ReleaseOutput() {
  std::free(gOutput);
  gOutput = nullptr;
  gOutputSize = 0;
}

// The page learns of each percent as the engine's log line announces it.
EM_JS(void, ReportPercent, (int percent), {
  if (Module["onProgress"]) Module["onProgress"](percent);
});

// The engine's log is a line stream ("\rProgress: 42%"); only the percent
// matters here. Where the gain is found in a first pass, which the engine
// runs without a word, the bar's first half is how far that pass has read
// the input, and its second half the engine's percent, from its "Gain:" line on.
struct ProgressLog {
  char line[64];
  size_t used = 0;
  bool twoPasses = false;
  bool secondPass = false;
  int shown = -1;  // the last percent of the first pass shown
  // Of one file among `parts` made of the input, one after another: each
  // has its share of the bar.
  int part = 0;
  int parts = 1;
};

void Report(const ProgressLog& log, int percent) { ReportPercent((log.part * 100 + percent) / log.parts); }

bool StartsWith(const char* text, size_t size, std::string_view prefix) {
  return size >= prefix.size() && std::memcmp(text, prefix.data(), prefix.size()) == 0;
}

void TakePercent(ProgressLog& log) {
  constexpr std::string_view kPrefix = "Progress: ";
  if (log.twoPasses && StartsWith(log.line, log.used, "Gain: ")) log.secondPass = true;
  if (log.used <= kPrefix.size() || !StartsWith(log.line, log.used, kPrefix)) return;
  int percent = 0;
  for (size_t i = kPrefix.size(); i < log.used && log.line[i] >= '0' && log.line[i] <= '9'; ++i)
    percent = percent * 10 + (log.line[i] - '0');
  if (!log.twoPasses) {
    Report(log, percent);
  } else if (log.secondPass) {
    Report(log, 50 + percent / 2);
  }
}

// How far the first of two passes has read its input.
void TakeFirstPassRead(ProgressLog& log, double at, double size) {
  if (!log.twoPasses || log.secondPass || size <= 0) return;
  const int percent = static_cast<int>(50 * at / size);
  if (percent <= log.shown) return;
  log.shown = percent;
  Report(log, percent);
}

ssize_t WriteLog(void* cookie, const char* data, size_t size) {
  auto* log = static_cast<ProgressLog*>(cookie);
  for (size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n' || c == '%') {
      TakePercent(*log);
      log->used = 0;
    } else if (log->used < sizeof log->line) {
      log->line[log->used++] = c;
    }
  }
  return static_cast<ssize_t>(size);
}

// The input is a file of the page's, read a piece at a time as the engine
// asks for it: the worker reads it from the browser's file into the
// engine's memory. Offsets are doubles: a file may be larger than 4 GiB.
EM_JS(int, ReadInput, (double at, std::uint8_t* into, int size),
      { return Module["readInput"](at, into, size); });

struct Input {
  double size;
  ProgressLog* progress;  // none where only a header is looked at
  double at = 0;
  bool failed = false;  // a read failed: the browser's file is gone or unreadable
};

ssize_t ReadFromPage(void* cookie, char* into, size_t size) {
  auto* in = static_cast<Input*>(cookie);
  const double left = in->size - in->at;
  const int wanted = static_cast<int>(static_cast<double>(size) < left ? static_cast<double>(size) : left);
  if (wanted <= 0) return 0;
  const int got = ReadInput(in->at, reinterpret_cast<std::uint8_t*>(into), wanted);
  if (got < 0) {
    in->failed = true;
    errno = EIO;
    return -1;
  }
  in->at += got;
  if (in->progress) TakeFirstPassRead(*in->progress, in->at, in->size);
  return got;
}

int SeekInPage(void* cookie, off_t* offset, int whence) {
  auto* in = static_cast<Input*>(cookie);
  const double base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? in->at : in->size;
  const double to = base + static_cast<double>(*offset);
  if (to < 0) return -1;
  in->at = to;
  *offset = static_cast<off_t>(to);
  return 0;
}

std::FILE* OpenInput(Input& input) {
  std::FILE* file = fopencookie(&input, "rb", {ReadFromPage, nullptr, SeekInPage, nullptr});
  // Each of the engine's reads crosses to the page once, straight into its
  // buffer: a buffer here would only halve the reads and copy them again.
  if (file) setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

// The output goes to the page a piece at a time as it is made, and only
// the page holds it: the engine's memory keeps one piece, not the file.
EM_JS(int, TakeOutput, (const char* bytes, int size), { return Module["takeOutput"](bytes, size); });

class OutputPieces {
 public:
  static constexpr std::size_t kPieceBytes = 1 << 20;

  bool Put(const char* data, std::size_t size) {
    if (!piece_) piece_.reset(new (std::nothrow) char[kPieceBytes]);
    if (!piece_) return false;
    while (size > 0) {
      const std::size_t part = std::min(size, kPieceBytes - used_);
      std::memcpy(piece_.get() + used_, data, part);
      used_ += part;
      data += part;
      size -= part;
      if (used_ == kPieceBytes && !Hand()) return false;
    }
    return true;
  }
  bool Hand() {
    const bool taken = used_ == 0 || TakeOutput(piece_.get(), static_cast<int>(used_)) == 1;
    handed_ += used_;
    used_ = 0;
    return taken;
  }
  std::size_t Handed() const { return handed_; }

 private:
  std::unique_ptr<char[]> piece_;
  std::size_t used_ = 0;
  std::size_t handed_ = 0;
};

// An output made whole (gOutput) handed to the page as the pieces are.
bool HandWhole() {
  for (std::size_t at = 0; at < gOutputSize; at += OutputPieces::kPieceBytes) {
    const std::size_t size = std::min(OutputPieces::kPieceBytes, gOutputSize - at);
    if (TakeOutput(gOutput + at, static_cast<int>(size)) != 1) return false;
  }
  return true;
}

ssize_t WriteOutput(void* cookie, const char* data, size_t size) {
  if (!static_cast<OutputPieces*>(cookie)->Put(data, size)) {
    errno = ENOMEM;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

std::FILE* OpenOutput(OutputPieces& pieces) {
  std::FILE* file = fopencookie(&pieces, "w", {nullptr, WriteOutput, nullptr, nullptr});
  // The engine writes blocks; the pieces gather them.
  if (file) setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

// Every stream one conversion needs; the page keeps the output once it succeeded.
class Streams {
 public:
  // `twoPasses` where the chain finds its gain in a first pass; `part` of
  // `parts` where the input makes several files. `whole` where the output
  // is kept in gOutput rather than handed to the page as it is made: a
  // header written last, over the first bytes, or a ZIP file's member.
  Streams(double inputSize, bool twoPasses, int part, int parts, bool whole) : input_{inputSize, &progress_} {
    progress_.twoPasses = twoPasses;
    progress_.part = part;
    progress_.parts = parts;
    in_ = OpenInput(input_);
    out_ = whole ? open_memstream(&bytes_, &count_) : OpenOutput(pieces_);
    whole_ = whole;
    log_ = fopencookie(&progress_, "w", {nullptr, WriteLog, nullptr, nullptr});
  }
  ~Streams() {
    if (in_) std::fclose(in_);
    if (log_) std::fclose(log_);
    if (out_) std::fclose(out_);
    std::free(bytes_);
  }
  bool Open() const { return in_ && out_ && log_; }
  std::FILE* In() const { return in_; }
  std::FILE* Out() const { return out_; }
  std::FILE* Log() const { return log_; }
  bool ReadFailed() const { return input_.failed; }

  // The result, and the output's size in gOutputSize: in gOutput where whole.
  int Keep(int result) {
    std::fflush(log_);
    if (!whole_) {
      if (std::fclose(out_) != 0 && result == convOk) result = convWriteError;
      out_ = nullptr;
      if (result == convOk && !pieces_.Hand()) result = convWriteError;
      gOutputSize = pieces_.Handed();
      return result;
    }
    // musl leaves a memory stream's size where the last write ended, and a
    // WAV or Sun audio header is written last, over the first bytes: the
    // output ends at its furthest byte.
    const long end = std::fseek(out_, 0, SEEK_END) == 0 ? std::ftell(out_) : -1;
    if (std::fclose(out_) != 0 && result == convOk) result = convWriteError;
    out_ = nullptr;
    if (end < 0 && result == convOk) result = convWriteError;
    if (result == convOk) {
      gOutput = bytes_;
      gOutputSize = static_cast<size_t>(end);
      bytes_ = nullptr;
    }
    return result;
  }

 private:
  Input input_;
  ProgressLog progress_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* log_ = nullptr;
  OutputPieces pieces_;
  bool whole_ = false;
  char* bytes_ = nullptr;
  size_t count_ = 0;
};

// Whether libsoxr takes the rates as --hq sets it up: the engine is built
// without exceptions, and so must never reach SoxrResampler's throw.
bool HqTakes(std::uint32_t rate, std::uint32_t outputRate) {
  // The last pair it took: a check designs the whole filter.
  static std::uint32_t knownRate = 0, knownOutput = 0;
  if (rate == knownRate && outputRate == knownOutput) return true;
  if (!SoxrResampler::Takes(rate, outputRate)) return false;
  knownRate = rate;
  knownOutput = outputRate;
  return true;
}

struct SoxrHq {
  template <class Source, class Out, class Finish>
  ConvResult operator()(Source& source, std::uint32_t rate, std::uint32_t outputRate,
                        engine_io::FrameProgress& progress, Out& out, Finish& finish) const {
    if (!HqTakes(rate, outputRate)) return convUnknownCodec;
    return ResampleHq(source, rate, outputRate, progress, out, finish);
  }
};

// The conversion the page planned (msgwav_plan), with the user's choices;
// none where the numbers are no conversion of the table. `level` is NaN
// where none is set.
std::optional<Conversion> PageConversion(int from, int to, int hq, int normalize, double level) {
  constexpr int kCount = static_cast<int>(std::size(kFormats));
  if (from < 0 || from >= kCount || to < 0 || to >= kCount) return std::nullopt;
  Conversion conversion{static_cast<Format>(from), static_cast<Format>(to),
                        Settings{.hq = hq != 0, .normalize = normalize != 0}};
  if (!std::isnan(level)) {
    if (!(level >= kLevelRange[0] && level <= kLevelRange[1]) || normalize) return std::nullopt;
    conversion.settings.level = level;
  }
  if (!conversion.Valid()) return std::nullopt;
  // As msgwav's --level: from -70 to 0 dBov, alone, towards a message file.
  if (conversion.settings.level && (normalize != 0 || conversion.ToWav() || !(level >= -70 && level <= 0)))
    return std::nullopt;
  return conversion;
}

// The last conversion's failure, for its sentence.
MediaFailure gFailure;

// Converts the page's file of `size` bytes once, as `conversion` says,
// `part` of `parts` made of it: the output handed to the page, or in
// gOutput where `whole`; its size in gOutputSize.
int ConvertOnce(double size, const Conversion& conversion, bool twoPasses, int part, int parts, bool whole) {
  Streams streams(size, twoPasses, part, parts, whole);
  if (!streams.Open()) return convWriteError;
  gFailure = RunConversion(conversion, streams.In(), streams.Out(), streams.Log());
  // Whatever a reader made of a failed read, the file was not there to read.
  if (streams.ReadFailed()) gFailure = {.code = convReadError};
  return streams.Keep(gFailure.code);
}

// The telephone system the page planned for, by its place in the table; null for none.
const Preset* PagePreset(int preset) {
  return preset >= 0 && preset < static_cast<int>(std::size(kPresets)) ? &kPresets[preset] : nullptr;
}

// What the last conversion left to say beside its result: the telephone
// system's limit that an output is beyond, and the outputs whose speech
// level had to stay below the one asked.
struct Beyond {
  const Preset* preset = nullptr;
  Format format = Format::Wav;
  std::uint64_t size = 0;
  std::string output;
};
std::optional<Beyond> gBeyond;
std::vector<std::pair<std::string, double>> gLowered;
std::vector<std::pair<std::string, MediaFailure>> gClipped;

// What the last conversion, of the output `name`, leaves to say after its success.
void NoteOutcome(const std::string& name) {
  if (gFailure.lowered) gLowered.emplace_back(name, gFailure.level);
  if (gFailure.clipped) gClipped.emplace_back(name, gFailure);
}

// Whether an output keeps the system's limits; where not, what it is.
bool KeepsLimits(const Preset* preset, Format format, size_t size, const std::string& output) {
  if (!preset || WithinLimits(*preset, Info(format), size)) return true;
  gBeyond = Beyond{preset, format, size, output};
  return false;
}

// The microphone's channels as the chain's source: planar floats at full
// scale 1, mixed by the rule every source follows.
class PlanarSource {
 public:
  using Value = double;

  PlanarSource(const float* samples, int channels, std::uint32_t frames)
      : samples_(samples), channels_(channels), frames_(frames) {}

  int Read(double* values) {
    const std::uint32_t count = frames_ - at_ < kBlockFrames ? frames_ - at_ : kBlockFrames;
    const float* first = samples_ + at_;
    const std::size_t plane = frames_;
    for (std::uint32_t i = 0; i < count; ++i) {
      values[i] = MixChannels<double>(channels_, [&](int c) { return SampleLevel(first[c * plane + i]); });
    }
    at_ += count;
    return static_cast<int>(count);
  }
  std::uint32_t Unread() const { return frames_ - at_; }
  ConvResult Result() const { return convOk; }

 private:
  const float* samples_;
  int channels_;
  std::uint32_t frames_;
  std::uint32_t at_ = 0;
};

static_assert(FrameSource<PlanarSource, double>);

class PlanarInput {
 public:
  PlanarInput(const float* samples, int channels, std::uint32_t frames, std::uint32_t rate)
      : samples_(samples), channels_(channels), frames_(frames), rate_(rate) {}

  ConvResult Open() {
    source_.emplace(samples_, channels_, frames_);
    return convOk;
  }
  PlanarSource& Source() { return *source_; }
  std::uint32_t Rate() const { return rate_; }
  std::uint32_t FrameCount() const { return frames_; }
  std::uint32_t TotalSeconds() const { return frames_ / rate_; }

 private:
  const float* samples_;
  int channels_;
  std::uint32_t frames_;
  std::uint32_t rate_;
  std::optional<PlanarSource> source_;
};

}  // namespace

// The page's media module, which the runner calls for the chains the engine
// alone cannot run: FFmpeg's decoders and libsoxr are built in, and run the
// module's own chains towards a device or a telephone format. The page
// writes no recording but WAV, so an encoder is answered as a missing module.
bool MediaModuleLoads() { return true; }

MediaFailure RunInMediaModule(const Conversion& conversion, const Chain& chain, std::FILE* input,
                              std::FILE* output, std::FILE* logStream) {
  if (chain.sink == SinkStage::Encoder) return {.code = convReadError, .reason = MediaReason::ModuleMissing};
  engine_io::Log log(logStream);
  return ConvertTowardsMessageFile(conversion, chain, input, output, SoxrHq{}, log);
}

extern "C" {

// Plans `count` files, named one after another in `names`, each ended by a
// NUL, as the page converts them together (PlanPageBatch), for the page's
// `mode` (the window's item order, then modes.h's), the telephone system
// `preset` (its place in kPresets) and the telephone format `format`
// (Format) its modes name, and `reads` (Format, -1 for none) the one that
// every file is read as in the mode from a format; `contents` holds, a byte a file, what each WAV
// file holds (msgwav_wav_holds), or is null where none was looked at. Where
// `dropped`, the first file chooses the mode first, as a file dropped on the
// window does. Returns the mode planned for.
// msgwav_output then holds, for each output, its input and its output
// format (Format, a byte each), the system whose limits it keeps (its place
// in kPresets plus one, a byte, 0 for none), which of the files it is made
// of (four bytes, little-endian) and its name ended by a NUL.
EMSCRIPTEN_KEEPALIVE int msgwav_plan(const char* names, const std::uint8_t* contents, int count, int mode,
                                     int dropped, int preset, int format, int reads) {
  ReleaseOutput();
  constexpr int kFormatCount = static_cast<int>(std::size(kFormats));
  const bool towardsFormat = format >= 0 && format < kFormatCount &&
                             Info(static_cast<Format>(format)).telephone &&
                             Conversion{Format::Wav, static_cast<Format>(format)}.Valid();
  const bool readsChosen = reads >= 0 && reads < kFormatCount && ReadAsChosen(Info(static_cast<Format>(reads)));
  if (count < 0 || mode < 0 || mode >= kPageModeCount || !PagePreset(preset) || !towardsFormat ||
      (reads != -1 && !readsChosen))
    return -1;
  std::vector<std::string> files;
  for (const char* name = names; static_cast<int>(files.size()) < count; name += files.back().size() + 1)
    files.emplace_back(name);
  std::vector<Format> holds;
  for (int i = 0; contents && i < count; ++i)
    holds.push_back(contents[i] < kFormatCount ? static_cast<Format>(contents[i]) : Format::Wav);
  if (dropped && count > 0) mode = PageModeReading(files[0], mode, holds.empty() ? Format::Wav : holds[0]);
  BatchTarget target{mode, PagePreset(preset), static_cast<Format>(format)};
  if (readsChosen) target.reads = static_cast<Format>(reads);
  std::string planned;
  for (const PlannedFile& file : PlanPageBatch(files, target, {}, holds)) {
    planned += static_cast<char>(file.conversion.from);
    planned += static_cast<char>(file.conversion.to);
    planned += static_cast<char>(file.preset ? file.preset - kPresets + 1 : 0);
    for (int shift = 0; shift < 32; shift += 8) planned += static_cast<char>((file.input >> shift) & 0xFF);
    planned.append(file.output).push_back('\0');
  }
  gOutput = static_cast<char*>(std::malloc(planned.size() + 1));
  if (!gOutput) return -1;
  std::memcpy(gOutput, planned.data(), planned.size());
  gOutputSize = planned.size();
  return mode;
}

// Converts the page's file of `size` bytes through the runner, as msgwav
// converts it: from the format `from` to the format `to` (as msgwav_plan
// gives them), through libsoxr where `hq` asks, at -1 dBFS where `normalize`
// asks, at the speech level `level` (dBov, NaN for none), each only towards a
// message file; within the limits of the telephone system `preset` (its
// place in kPresets, -1 for none), into a ZIP file of its folders where it
// keeps one a rate. `output` is the planned name. Returns the ConvResult, -1
// for no conversion of the table; msgwav_failure_text then gives the
// decoder's reason, if any, msgwav_refusal_text the system's, and
// msgwav_notice_text what became of the level. The output has gone to the
// page's takeOutput a piece at a time; it is the conversion's only where the
// result is convOk.
EMSCRIPTEN_KEEPALIVE int msgwav_convert(double size, int from, int to, int hq, int normalize, double level,
                                        int preset, const char* output) {
  ReleaseOutput();
  if (!output || !std::memchr(output, '\0', sizeof gOutputName)) return -1;
  gFailure = {};
  gBeyond.reset();
  gLowered.clear();
  gClipped.clear();
  const std::optional<Conversion> conversion = PageConversion(from, to, hq, normalize, level);
  const Preset* system = PagePreset(preset);
  if (!conversion || (preset != -1 && !system)) return -1;
  const bool twoPasses = (normalize != 0 || conversion->settings.level) && !conversion->ToWav();
  if (!system || !system->perRateFolders) {
    // A WAV or Sun audio file written towards a telephone format gets its header last.
    const bool whole = !conversion->ToWav() && Info(conversion->to).container != Container::Headerless;
    int result = ConvertOnce(size, *conversion, twoPasses, 0, 1, whole);
    if (result == convOk && !KeepsLimits(system, conversion->to, gOutputSize, output)) result = convWriteError;
    if (result == convOk && whole && !HandWhole()) result = convWriteError;
    ReleaseOutput();
    if (result == convOk) NoteOutcome(output);
    return result;
  }
  const std::vector<ZipMember> members = ZipMembers(*system, output);
  StoredZip zip;
  for (size_t part = 0; part < members.size(); ++part) {
    Conversion made = *conversion;
    made.to = members[part].format;
    const int result =
        ConvertOnce(size, made, twoPasses, static_cast<int>(part), static_cast<int>(members.size()), true);
    const std::string& name = members[part].path;
    const bool kept = result == convOk && KeepsLimits(system, made.to, gOutputSize, name) &&
                      zip.Add(name, gOutput, gOutputSize);
    ReleaseOutput();
    if (result != convOk) return result;
    if (!kept) return convWriteError;
    NoteOutcome(name);
  }
  std::string file = zip.Finish();
  gOutput = file.data();
  gOutputSize = file.size();
  const bool handed = HandWhole();
  gOutput = nullptr;
  gOutputSize = 0;
  return handed ? convOk : convWriteError;
}

// What the page's WAV file of `size` bytes holds (TelephoneWavHolds), as a
// Format: a telephone format it reads back to 16-bit WAV, or Format::Wav.
EMSCRIPTEN_KEEPALIVE int msgwav_wav_holds(double size) {
  Input input{size, nullptr};
  std::FILE* file = OpenInput(input);
  if (!file) return static_cast<int>(Format::Wav);
  const Format holds = TelephoneWavHolds(file);
  std::fclose(file);
  return static_cast<int>(input.failed ? Format::Wav : holds);
}

// Where the page puts the planned name of the output msgwav_convert makes,
// ended by a NUL: a buffer of the engine's own, nothing to free afterwards.
EMSCRIPTEN_KEEPALIVE char* msgwav_output_name() { return gOutputName; }
EMSCRIPTEN_KEEPALIVE int msgwav_output_name_size() { return sizeof gOutputName; }

// The telephone system's refusal of the last conversion's output, a whole
// sentence (in Russian where `russian`), or "" where it kept the limits.
EMSCRIPTEN_KEEPALIVE const char* msgwav_refusal_text(int russian) {
  static std::string text;
  const Language language = russian ? Language::Russian : Language::English;
  text = gBeyond
             ? BeyondLimits(*gBeyond->preset, Info(gBeyond->format), gBeyond->size, gBeyond->output, language)
             : std::string();
  return text.c_str();
}

// Of the last conversion: each output whose speech level stayed below the
// one asked so that nothing clips, and each whose samples clipped, a
// sentence a line; "" for none.
EMSCRIPTEN_KEEPALIVE const char* msgwav_notice_text(int russian) {
  static std::string text;
  const Language language = russian ? Language::Russian : Language::English;
  text.clear();
  for (const auto& [output, reached] : gLowered)
    text += (text.empty() ? "" : "\n") + Say(language, Sentence::LevelLowered, {output, Seconds(reached)});
  for (const auto& [output, result] : gClipped)
    text += (text.empty() ? "" : "\n") + Say(language, Sentence::PageClipped,
                                               {output, Share(result.clipped, result.samples),
                                                std::to_string(result.clipped)});
  return text.c_str();
}

// The sentence msgwav puts after the input's name for the last conversion's
// failure (in Russian where `russian`), or "" where the result's own message
// says it; `namedWav` where the input's name ends in .wav, which msgwav then
// calls by the window's words for a file it does not recognise.
EMSCRIPTEN_KEEPALIVE const char* msgwav_failure_text(int russian, int namedWav) {
  static std::string text;
  const MediaReason reason = gFailure.reason;
  const bool unsaid = reason == MediaReason::None || reason == MediaReason::ModuleMissing ||
                      (FoundNoRecording(reason) && namedWav != 0) || gFailure.code == convOk;
  text = unsaid ? std::string() : Say(russian ? Language::Russian : Language::English, gFailure);
  return text.c_str();
}

// Converts the microphone's recording to the format `to`, a message file's:
// `channels` planes of `frames` floats each, one after the other from
// `samples`, at `rate` Hz; the rest as msgwav_convert.
EMSCRIPTEN_KEEPALIVE int msgwav_convert_samples(const float* samples, int channels, std::uint32_t frames,
                                                std::uint32_t rate, int to, int hq, int normalize) {
  const std::optional<Conversion> conversion =
      PageConversion(static_cast<int>(Format::Wav), to, hq, normalize, std::nan(""));
  if (!conversion) return -1;
  if (channels < 1 || rate == 0) return convDamaged;
  Streams streams(0, false, 0, 1, false);
  if (!streams.Open()) return convWriteError;
  engine_io::Log log(streams.Log());
  PlanarInput in(samples, channels, frames, rate);
  const Chain chain = DecodedChain(*conversion);
  return streams.Keep(
      ConvertToMessageFile(in, streams.Out(), conversion->MessageFile(), chain, SoxrHq{}, log));
}

EMSCRIPTEN_KEEPALIVE const char* msgwav_output() { return gOutput; }

EMSCRIPTEN_KEEPALIVE size_t msgwav_output_size() { return gOutputSize; }

EMSCRIPTEN_KEEPALIVE void msgwav_release() { ReleaseOutput(); }

// Room for a recording's samples, from the page; free it with msgwav_free.
EMSCRIPTEN_KEEPALIVE void* msgwav_alloc(size_t size) { return std::malloc(size ? size : 1); }

EMSCRIPTEN_KEEPALIVE void msgwav_free(void* p) { std::free(p); }

// 1 when the high-quality rate converter can be set up as the command line's
// --hq sets it up; 0 otherwise.
EMSCRIPTEN_KEEPALIVE int msgwav_hq_ready() { return HqTakes(44100, kDeviceRate) ? 1 : 0; }

}  // extern "C"
