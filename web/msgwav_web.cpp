// The engine for the page: one byte buffer in, one byte buffer out, through
// the engine's own ConvertFile over in-memory streams.
#include <emscripten.h>
#include <soxr.h>
#include <stdio.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "convert.h"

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

}  // namespace

extern "C" {

// Converts `size` bytes at `input` as ConvertFile does (toWav != 0: device
// file to WAV; device 0: TR62XX, 1: MB17X) and returns its ConvResult. The
// output stays readable through msgwav_output and msgwav_output_size until
// the next conversion or msgwav_release; on failure it is empty.
EMSCRIPTEN_KEEPALIVE int msgwav_convert(const std::uint8_t* input, size_t size, int toWav,
                                        int device) {
  ReleaseOutput();
  // fmemopen refuses an empty buffer; an empty file reads as one with no bytes.
  static char empty;
  FILE* in = size ? fmemopen(const_cast<std::uint8_t*>(input), size, "rb")
                  : fmemopen(&empty, 1, "w+b");
  if (!in) return convReadError;
  char* bytes = nullptr;
  size_t count = 0;
  FILE* out = open_memstream(&bytes, &count);
  ProgressLog progress;
  FILE* log = fopencookie(&progress, "w", {nullptr, WriteLog, nullptr, nullptr});
  if (!out || !log) {
    std::fclose(in);
    if (out) std::fclose(out);
    if (log) std::fclose(log);
    std::free(bytes);
    return convWriteError;
  }
  Conversion conversion;
  conversion.direction = toWav ? Direction::FromDevice : Direction::ToDevice;
  conversion.device = device == dfMB17X ? dfMB17X : dfTR62XX;
  conversion.settings.strict = true;
  int result = ConvertFile(in, out, conversion, log);
  std::fclose(log);
  std::fclose(in);
  if (std::fclose(out) != 0 && result == convOk) result = convWriteError;
  if (result == convOk) {
    gOutput = bytes;
    gOutputSize = count;
  } else {
    std::free(bytes);
  }
  return result;
}

EMSCRIPTEN_KEEPALIVE const char* msgwav_output() { return gOutput; }

EMSCRIPTEN_KEEPALIVE size_t msgwav_output_size() { return gOutputSize; }

EMSCRIPTEN_KEEPALIVE void msgwav_release() { ReleaseOutput(); }

// Room for an input, from the page; free it with msgwav_free.
EMSCRIPTEN_KEEPALIVE void* msgwav_alloc(size_t size) { return std::malloc(size ? size : 1); }

EMSCRIPTEN_KEEPALIVE void msgwav_free(void* p) { std::free(p); }

// 1 when the high-quality rate converter can be set up as the command line's
// --hq sets it up (44.1 kHz to the devices' rate, doubles); 0 otherwise.
EMSCRIPTEN_KEEPALIVE int msgwav_hq_ready() {
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_t soxr = soxr_create(44100, kDeviceRate, 1, &error, &io, &quality, &runtime);
  if (!soxr) return 0;
  double in[64] = {};
  double out[64];
  size_t used = 0, made = 0;
  error = soxr_process(soxr, in, 64, &used, out, 64, &made);
  soxr_delete(soxr);
  return error ? 0 : 1;
}

}  // extern "C"
