// The high-quality rate converter for --hq: libsoxr's very-high-quality,
// linear-phase filter (sox's "rate -v"), from any rate to the device's 8000 Hz
// or to a telephone format's rate.
// It takes the same values as the standard converter and hands the same kind
// of result to the same finish, encoder and sink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "conversion.h"
#include "progress.h"
#include "resample.h"
#include "source.h"

struct soxr;

class SoxrResampler {
 public:
  // To the device's rate unless told another. Throws std::runtime_error
  // when libsoxr cannot be set up for the two rates.
  explicit SoxrResampler(double inputRate, double outputRate = kDeviceRate);
  // Whether the converter can be set up for `inputRate` and run, as the
  // constructor and Process would find without throwing.
  static bool Takes(double inputRate, double outputRate = kDeviceRate);
  ~SoxrResampler();
  SoxrResampler(const SoxrResampler&) = delete;
  SoxrResampler& operator=(const SoxrResampler&) = delete;

  // Hands every value made from `count` more input values to emit(values, n),
  // a batch at a time; a null `in` means the input has ended and flushes the filter.
  template <class Emit>
  void Process(const double* in, int count, Emit&& emit) {
    double out[kBatch * 64];
    for (;;) {
      std::size_t used = 0;
      std::size_t made = Step(in, static_cast<std::size_t>(count), &used, out, std::size(out));
      if (made > 0) emit(static_cast<const double*>(out), static_cast<int>(made));
      if (in) {
        in += used;
        count -= static_cast<int>(used);
      }
      // Done once the input is taken and nothing more comes out.
      if ((in == nullptr || count == 0) && made == 0) return;
    }
  }

 private:
  std::size_t Step(const double* in, std::size_t count, std::size_t* used, double* out, std::size_t room);

  soxr* soxr_;
};

// The whole conversion through libsoxr: every value the source gives, then
// the filter's tail, each output value finished and handed to `out`.
template <FrameSource<double> Source, class Out, class Finish>
ConvResult ResampleHq(Source& source, std::uint32_t rate, std::uint32_t outputRate,
                      engine_io::FrameProgress& progress, Out& out, Finish&& finish) {
  SoxrResampler resampler(rate, outputRate);
  auto emit = [&](const double* values, int count) {
    std::int16_t samples[kBatch * 64];
    finish(values, count, samples);
    out(samples, count);
  };
  double values[kBlockFrames];
  std::uint64_t read = 0;
  while (int fresh = source.Read(values)) {
    read += fresh;
    progress.Report(read, source.Unread());
    resampler.Process(values, fresh, emit);
    if (out.Failed()) return convWriteError;
  }
  if (source.Result() != convOk) return source.Result();
  resampler.Process(nullptr, 0, emit);
  return out.Failed() ? convWriteError : convOk;
}
