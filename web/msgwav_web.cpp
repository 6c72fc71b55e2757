// The engine for the page. A file's bytes go through the engine as msgwav
// takes them; a recording that only the browser decodes comes as its float
// channels and goes through the same chain behind another source stage.
#include <emscripten.h>
#include <stdio.h>
#include <sys/types.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "batch_plan.h"
#include "channel_mix.h"
#include "conversion_runner.h"
#include "media_client.h"
#include "modes.h"
#include "soxr_resampler.h"
#include "to_device.h"
#include "wav_input.h"

namespace {

// The output of the last conversion, kept until the next one or a release.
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

// The engine's log is a line stream ("\rProgress: 42%"); only the percent matters here.
struct ProgressLog {
  char line[64];
  size_t used = 0;
};

void TakePercent(const char* text, size_t size) {
  static constexpr char kPrefix[] = "Progress: ";
  constexpr size_t kPrefixSize = sizeof kPrefix - 1;
  if (size <= kPrefixSize || std::memcmp(text, kPrefix, kPrefixSize) != 0) return;
  int percent = 0;
  for (size_t i = kPrefixSize; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
    percent = percent * 10 + (text[i] - '0');
  ReportPercent(percent);
}

ssize_t WriteLog(void* cookie, const char* data, size_t size) {
  auto* log = static_cast<ProgressLog*>(cookie);
  for (size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n' || c == '%') {
      TakePercent(log->line, log->used);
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
  double at = 0;
};

ssize_t ReadFromPage(void* cookie, char* into, size_t size) {
  auto* in = static_cast<Input*>(cookie);
  const double left = in->size - in->at;
  const int wanted = static_cast<int>(static_cast<double>(size) < left ? static_cast<double>(size) : left);
  if (wanted <= 0) return 0;
  const int got = ReadInput(in->at, reinterpret_cast<std::uint8_t*>(into), wanted);
  if (got < 0) {
    errno = EIO;
    return -1;
  }
  in->at += got;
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
  return fopencookie(&input, "rb", {ReadFromPage, nullptr, SeekInPage, nullptr});
}

// Every stream one conversion needs; the output is kept once it succeeded.
class Streams {
 public:
  explicit Streams(double inputSize) : input_{inputSize} {
    in_ = OpenInput(input_);
    out_ = open_memstream(&bytes_, &count_);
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

  int Keep(int result) {
    std::fflush(log_);
    if (std::fclose(out_) != 0 && result == convOk) result = convWriteError;
    out_ = nullptr;
    if (result == convOk) {
      gOutput = bytes_;
      gOutputSize = count_;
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
// none where the numbers are no conversion of the table.
std::optional<Conversion> PageConversion(int from, int to, int hq, int normalize) {
  constexpr int kCount = static_cast<int>(std::size(kFormats));
  if (from < 0 || from >= kCount || to < 0 || to >= kCount) return std::nullopt;
  const Conversion conversion{static_cast<Format>(from), static_cast<Format>(to),
                              Settings{.hq = hq != 0, .normalize = normalize != 0}};
  if (!conversion.Valid()) return std::nullopt;
  return conversion;
}

// Whether the last conversion's chain wanted a decoder, which the page has in
// the browser and not here.
bool gDecodeInPage = false;

// A 16-bit recording's sample as the browser decoded it. Chromium scales
// positive values by 1/32767 and negative ones by 1/32768; a browser that
// scales both by 1/32768 gives the whole number at once. Only 1.0 is both,
// and is 32767 either way.
inline std::int16_t WholeSixteen(float v) {
  double whole = static_cast<double>(v) * 32768.0;
  if (whole != std::floor(whole)) whole = std::nearbyint(static_cast<double>(v) * 32767.0);
  return static_cast<std::int16_t>(whole < -32768.0 ? -32768.0 : whole > 32767.0 ? 32767.0 : whole);
}

// The browser's decoded channels as the chain's source: planar floats at
// full scale 1, mixed by the rule every source follows. A recording of
// 16-bit samples gives them back as the whole numbers they were, and so the
// same values as the same samples in a WAV file.
class PlanarSource {
 public:
  using Value = double;

  PlanarSource(const float* samples, int channels, std::uint32_t frames, bool wholeSixteen)
      : samples_(samples), channels_(channels), frames_(frames), wholeSixteen_(wholeSixteen) {}

  int Read(double* values) {
    const std::uint32_t count = frames_ - at_ < kBlockFrames ? frames_ - at_ : kBlockFrames;
    const float* first = samples_ + at_;
    const std::size_t plane = frames_;
    if (wholeSixteen_) {
      for (std::uint32_t i = 0; i < count; ++i) {
        values[i] = MixChannels<double>(
            channels_, [&](int c) -> double { return SampleLevel(WholeSixteen(first[c * plane + i])); });
      }
    } else {
      for (std::uint32_t i = 0; i < count; ++i) {
        values[i] = MixChannels<double>(channels_, [&](int c) { return SampleLevel(first[c * plane + i]); });
      }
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
  bool wholeSixteen_;
  std::uint32_t at_ = 0;
};

static_assert(FrameSource<PlanarSource, double>);

class PlanarInput {
 public:
  PlanarInput(const float* samples, int channels, std::uint32_t frames, std::uint32_t rate, bool wholeSixteen)
      : samples_(samples), channels_(channels), frames_(frames), rate_(rate), wholeSixteen_(wholeSixteen) {}

  ConvResult Open() {
    source_.emplace(samples_, channels_, frames_, wholeSixteen_);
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
  bool wholeSixteen_;
  std::optional<PlanarSource> source_;
};

}  // namespace

// The page's stand-in for the media module, which the runner calls for the
// chains the engine alone cannot run: libsoxr is built in, and the decoders
// are the browser's, so a chain that needs one is answered as a missing module.
bool MediaModuleLoads() { return false; }

MediaFailure RunInMediaModule(const Conversion& conversion, const Chain& chain, std::FILE* input,
                              std::FILE* output, std::FILE* logStream) {
  if (chain.source == SourceStage::Decoder || chain.sink == SinkStage::Encoder)
    return {.code = convReadError, .reason = MediaReason::ModuleMissing};
  engine_io::Log log(logStream);
  WavInput in(input);
  LevelOutcome level;
  const ConvResult code =
      ConvertToMessageFile(in, output, conversion.MessageFile(), chain, SoxrHq{}, log, &level);
  return {.code = code, .level = level.level, .lowered = level.lowered};
}

extern "C" {

// Plans `count` files, named one after another in `names`, each ended by a
// NUL, as the page converts them together (PlanBatch), for the device of
// the page's `mode` (the window's item order); where `dropped`, the first
// file chooses the mode first, as a file dropped on the window does.
// Returns the mode planned for. msgwav_output then holds, for each file, its
// input and its output format (Format, a byte each) and its output name
// ended by a NUL.
EMSCRIPTEN_KEEPALIVE int msgwav_plan(const char* names, int count, int mode, int dropped) {
  ReleaseOutput();
  constexpr int kModes = static_cast<int>(std::size(kWindowModes));
  if (count < 0 || mode < 0 || mode >= kModes) return -1;
  std::vector<std::string> files;
  for (const char* name = names; static_cast<int>(files.size()) < count; name += files.back().size() + 1)
    files.emplace_back(name);
  if (dropped && count > 0) mode = ModeReading(files[0], mode, true);
  std::string planned;
  for (const PlannedFile& file : PlanBatch(files, kWindowModes[mode].device(), {})) {
    planned += static_cast<char>(file.conversion.from);
    planned += static_cast<char>(file.conversion.to);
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
// asks, both only towards a device. Returns the ConvResult, -1 for no
// conversion of the table. Where the file needs a decoder,
// msgwav_decode_in_page then answers 1, and the result is what the window's
// WAV reader said of it. The output stays readable through msgwav_output and
// msgwav_output_size until the next conversion or msgwav_release; on failure
// it is empty.
EMSCRIPTEN_KEEPALIVE int msgwav_convert(double size, int from, int to, int hq, int normalize) {
  ReleaseOutput();
  gDecodeInPage = false;
  const std::optional<Conversion> conversion = PageConversion(from, to, hq, normalize);
  if (!conversion) return -1;
  Streams streams(size);
  if (!streams.Open()) return convWriteError;
  const MediaFailure result = RunConversion(*conversion, streams.In(), streams.Out(), streams.Log());
  gDecodeInPage = result.reason == MediaReason::ModuleMissing;
  return streams.Keep(result.code);
}

EMSCRIPTEN_KEEPALIVE int msgwav_decode_in_page() { return gDecodeInPage ? 1 : 0; }

// Converts a recording the browser decoded to the format `to`, a device's:
// `channels` planes of `frames` floats each, one after the other from
// `samples`, at `rate` Hz; `wholeSixteen` where its header states 16-bit
// whole-number samples; the rest as msgwav_convert.
EMSCRIPTEN_KEEPALIVE int msgwav_convert_samples(const float* samples, int channels, std::uint32_t frames,
                                                std::uint32_t rate, int wholeSixteen, int to, int hq,
                                                int normalize) {
  ReleaseOutput();
  const std::optional<Conversion> conversion =
      PageConversion(static_cast<int>(Format::Wav), to, hq, normalize);
  if (!conversion) return -1;
  if (channels < 1 || rate == 0) return convDamaged;
  Streams streams(0);
  if (!streams.Open()) return convWriteError;
  engine_io::Log log(streams.Log());
  PlanarInput in(samples, channels, frames, rate, wholeSixteen != 0);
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
