#include "soxr_resampler.h"

#include <soxr.h>

#include <cstdlib>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace {

// libsoxr picks its AVX engine where the processor has one, and the two
// engines round differently: the plain one gives every machine the same
// bytes. Set once, before any thread creates a converter.
void UsePlainEngine() {
#ifdef _WIN32
  static const bool once = (_putenv("SOXR_USE_SIMD64=0"), true);
#else
  static const bool once = (setenv("SOXR_USE_SIMD64", "0", 1), true);
#endif
  (void)once;
}

// libsoxr's FFT tables are shared by every converter of the process and
// grow as a converter needs; built without OpenMP, as msgwav builds it, it
// guards them with nothing. One converter at a time works on them: jobs
// converting at once with --hq take turns here.
std::mutex& Turn() {
  static std::mutex turn;
  return turn;
}

// The converter --hq runs: very high quality, linear phase, one thread.
soxr_t Create(double inputRate, double outputRate, soxr_error_t* error) {
  UsePlainEngine();
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  return soxr_create(inputRate, outputRate, 1, error, &io, &quality, &runtime);
}

}  // namespace

SoxrResampler::SoxrResampler(double inputRate, double outputRate) {
  soxr_error_t error = nullptr;
  std::lock_guard turn(Turn());
  soxr_ = Create(inputRate, outputRate, &error);
  if (error) throw std::runtime_error(error);  // soxr's words: the message names the converter
}

bool SoxrResampler::Takes(double inputRate, double outputRate) {
  soxr_error_t error = nullptr;
  std::lock_guard turn(Turn());
  soxr_t soxr = Create(inputRate, outputRate, &error);
  if (!soxr || error) return false;
  // The filter is designed on the first values, and may fail only then.
  double in[64] = {};
  double out[64];
  std::size_t used = 0, made = 0;
  error = soxr_process(soxr, in, std::size(in), &used, out, std::size(out), &made);
  soxr_delete(soxr);
  return error == nullptr;
}

SoxrResampler::~SoxrResampler() {
  std::lock_guard turn(Turn());
  soxr_delete(soxr_);
}

std::size_t SoxrResampler::Step(const double* in, std::size_t count, std::size_t* used, double* out,
                                std::size_t room) {
  std::size_t made = 0;
  std::unique_lock turn(Turn());
  soxr_error_t error = soxr_process(soxr_, in, count, used, out, room, &made);
  turn.unlock();
  if (error) throw std::runtime_error(error);  // soxr's words: the message names the converter
  return made;
}
