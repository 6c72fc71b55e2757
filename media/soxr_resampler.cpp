#include "soxr_resampler.h"

#include <soxr.h>

#include <cstdlib>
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

}  // namespace

SoxrResampler::SoxrResampler(double inputRate) {
  UsePlainEngine();
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_ = soxr_create(inputRate, kDeviceRate, 1, &error, &io, &quality, &runtime);
  if (error) throw std::runtime_error(error);  // soxr's words: the message names the converter
}

SoxrResampler::~SoxrResampler() { soxr_delete(soxr_); }

std::size_t SoxrResampler::Step(const double* in, std::size_t count, std::size_t* used, double* out,
                                std::size_t room) {
  std::size_t made = 0;
  soxr_error_t error = soxr_process(soxr_, in, count, used, out, room, &made);
  if (error) throw std::runtime_error(error);  // soxr's words: the message names the converter
  return made;
}
