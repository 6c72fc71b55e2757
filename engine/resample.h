// The standard rate converter towards a device: a 16-tap low-pass filter
// above 8000 Hz, then linear interpolation at the device's instants; at
// exactly 8000 Hz the frames pass through one for one, the last excepted.
// It takes values from a source stage and hands 16-bit samples to `out`,
// which encodes and writes them: out(samples, count), out.Failed().
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "clipping.h"
#include "conversion.h"
#include "input_clock.h"
#include "progress.h"
#include "source.h"

// The filter's 16 taps are symmetric: c[k] weights history[k] and history[15 - k].
inline constexpr int kFirTaps = 16;
using FirRow = std::array<double, kFirTaps / 2>;

// Low-pass rows for input rates of up to 11025, 16000, 22050, 32000 Hz and
// above, each falling to half gain between 3150 and 3470 Hz at its band's top rate.
inline constexpr std::array<FirRow, 5> FirCoefficients = {{
    {0.03743, 0.001333, -0.05217, 0.04382, 0.04156, -0.1206, 0.04723, 0.5014},
    {-0.02302, 0.03246, 0.0493, -0.01875, -0.08873, -0.02425, 0.1882, 0.3848},
    {0.03596, 0.0007104, -0.04809, -0.06759, -0.02285, 0.08543, 0.2146, 0.3019},
    {-0.04286, -0.04813, -0.03088, 0.01023, 0.06919, 0.1337, 0.1886, 0.2201},
    {-0.01766, -0.0003075, 0.02343, 0.05113, 0.07953, 0.105, 0.1243, 0.1346},
}};

// The row for an input rate; null at 8000 Hz and below, where nothing is filtered.
const FirRow* ChooseFilter(std::uint32_t sampleRate);

// One filtered value: the 16 most recent raw values, oldest first, summed in
// a fixed order so that every build gives the same double.
inline double FilterValue(const FirRow& c, const double* history) {
  double sum = 0.0;
  for (int k = 0; k < kFirTaps / 2; ++k) sum += (history[k] + history[kFirTaps - 1 - k]) * c[k];
  return sum;
}

// Saturates, then truncates toward zero: never rounds to nearest.
inline std::int16_t ToSample(double value) {
  if (value > 32767.0) return 32767;
  if (value < -32768.0) return -32768;
  return static_cast<std::int16_t>(static_cast<int>(value));
}

// The same, counting the values that clipped: the count is taken only on
// the rare path that saturates, so that the usual one costs what it did.
inline std::int16_t ToSample(double value, std::uint64_t& clipped) {
  if (value > 32767.0) {
    clipped += Clips(value);
    return 32767;
  }
  if (value < -32768.0) {
    clipped += Clips(value);
    return -32768;
  }
  return static_cast<std::int16_t>(static_cast<int>(value));
}

// The last step before encoding, where the rate converter's values become
// 16-bit samples. The standard conversion saturates and truncates them as
// they are; those that clipped are counted where `clipping` is given.
struct Truncate {
  ClipCount* clipping = nullptr;
  void operator()(const double* values, int count, std::int16_t* samples) const {
    if (!clipping) {
      for (int i = 0; i < count; ++i) samples[i] = ToSample(values[i]);
      return;
    }
    std::uint64_t clipped = 0;
    for (int i = 0; i < count; ++i) samples[i] = ToSample(values[i], clipped);
    clipping->clipped += clipped;
    clipping->samples += count;
  }
};

// A gain first, as normalising asks.
struct Amplify {
  double gain;
  ClipCount* clipping = nullptr;
  void operator()(const double* values, int count, std::int16_t* samples) const {
    std::uint64_t clipped = 0;
    for (int i = 0; i < count; ++i) samples[i] = ToSample(gain * values[i], clipped);
    if (!clipping) return;
    clipping->clipped += clipped;
    clipping->samples += count;
  }
};

// Measures instead: the largest magnitude of the values before saturation.
// The samples it leaves are not for encoding.
struct PeakMeter {
  double peak = 0.0;
  void operator()(const double* values, int count, std::int16_t* /*samples*/) {
    for (int i = 0; i < count; ++i) peak = std::max(peak, values[i] < 0 ? -values[i] : values[i]);
  }
};


inline constexpr double kPeriodOut = 0.000125;  // the double nearest to 1/8000

// Output samples are made a batch at a time, in stages that each run across
// the batch: where each sample falls, the values it falls between, the
// interpolation. The samples of a batch are independent, so each stage keeps
// the processor busy where one sample at a time would wait on the one before.
inline constexpr int kBatch = 64;

struct Batch {
  int size = 0;
  std::uint64_t later[kBatch];  // the frame at or after the sample's instant
  double clockIn[kBatch];       // that frame's instant
  double clockOut[kBatch];      // the sample's instant
  double values[kBatch][2];     // the earlier and the later frame's value
  std::int16_t samples[kBatch];
};

// The filtered values of the two frames each sample falls between, from the
// 17 raw values ending at the later one; window[n - origin] holds frame n.
void FilterBatch(const FirRow& row, const double* window, std::int64_t origin, Batch& batch);

// Each sample's value between its two frames, before the finish saturates it.
void InterpolateValues(const Batch& batch, double periodIn, double* values);

// Keeps the raw values the filter reaches back to and hands out the values
// that enter the interpolator: frames 0 and 1 raw, later frames filtered when
// a filter is on. Only the frames an output sample falls between are ever
// filtered; at 44.1 kHz that is one frame in three.
template <FrameSource<double> Source>
class FrameWindow {
 public:
  FrameWindow(Source& source, std::uint32_t frameCount, const FirRow* filter)
      : source_(source), filter_(filter), oneFrame_(frameCount == 1) {}

  // Reads the next block; false when no frame is left.
  bool Next() {
    if (read_ > 0) {
      std::memmove(window_, window_ + fresh_, kCarry * sizeof(double));
      origin_ += fresh_;
    }
    fresh_ = source_.Read(window_ + kCarry);
    if (fresh_ == 0) return false;
    // Frames 0 and 1 enter the interpolator raw and the filter's history as 0.
    for (int i = 0; i < fresh_ && read_ + i < 2; ++i) {
      head_[read_ + i] = window_[kCarry + i];
      if (filter_) window_[kCarry + i] = 0.0;
    }
    read_ += fresh_;
    // A one-frame file has its frame at both ends of the interval.
    if (oneFrame_) head_[1] = head_[0];
    return true;
  }

  std::uint64_t FramesRead() const { return read_; }
  // The newest frame an output sample may fall before.
  std::uint64_t Last() const { return oneFrame_ ? 1 : read_ - 1; }
  std::uint32_t Unread() const { return source_.Unread(); }
  ConvResult Result() const { return source_.Result(); }

  // The values of the frames each sample of the batch falls between.
  template <bool Filtered>
  void Values(Batch& batch) const {
    if (Filtered && batch.size > 0 && batch.later[0] >= 3) {
      FilterBatch(*filter_, window_, origin_, batch);
      return;
    }
    for (int i = 0; i < batch.size; ++i) Pair<Filtered>(batch.later[i], batch.values[i][0], batch.values[i][1]);
  }

  // The values of frames `later` - 1 and `later`, which must lie in the
  // newest block or the 16 frames before it.
  template <bool Filtered>
  void Pair(std::uint64_t later, double& earlierValue, double& laterValue) const {
    const double* raw = window_ + (static_cast<std::int64_t>(later) - origin_);
    if (later >= 3) {
      if constexpr (Filtered) {
        earlierValue = FilterValue(*filter_, raw - kFirTaps);
        laterValue = FilterValue(*filter_, raw - (kFirTaps - 1));
      } else {
        earlierValue = raw[-1];
        laterValue = raw[0];
      }
    } else if (later == 2) {
      earlierValue = head_[1];
      if constexpr (Filtered) {
        laterValue = FilterValue(*filter_, raw - (kFirTaps - 1));
      } else {
        laterValue = raw[0];
      }
    } else {
      earlierValue = head_[0];
      laterValue = head_[1];
    }
  }

 private:
  static constexpr int kCarry = kFirTaps;  // the earlier frame's filter reaches 16 frames back

  Source& source_;
  const FirRow* filter_;
  bool oneFrame_;
  std::uint64_t read_ = 0;  // frames read so far
  int fresh_ = 0;           // frames in the newest block
  std::int64_t origin_ = -kCarry;  // the frame at window_[0]
  double head_[2] = {};
  double window_[kCarry + kBlockFrames] = {};  // raw values, frames before the file as 0
};

// At 8000 Hz each frame goes out as it came once the next one has been read;
// the last frame never does (unless it is the only one). From a source of
// 16-bit values, whole numbers all the way: saturating a frame's value is all
// the conversion it needs; from a source of doubles, `finish` does the rest.
template <class Source, class Out, class Finish = Truncate>
ConvResult PassThrough(Source& source, std::uint32_t frameCount, engine_io::FrameProgress& progress, Out& out,
                       Finish&& finish = {}) {
  using Value = typename Source::Value;
  Value values[kBlockFrames + 1];  // values[0]: the newest frame of the block before
  auto emit = [&](const Value* from, int count) {
    if constexpr (std::is_same_v<Value, std::int16_t>) {
      out(from, count);
    } else {
      std::int16_t samples[kBlockFrames];
      finish(from, count, samples);
      out(samples, count);
    }
  };
  std::uint64_t read = 0;
  while (int fresh = source.Read(values + 1)) {
    const int from = read == 0 ? 1 : 0;
    read += fresh;
    progress.Report(read, source.Unread());
    emit(values + from, fresh - from);
    values[0] = values[fresh];
    if (out.Failed()) return convWriteError;
  }
  if (source.Result() != convOk) return source.Result();
  if (frameCount == 1) emit(values, 1);
  return convOk;
}

// Every output instant gets the two frames it falls between, found by the
// input clock, and the interpolated value.
template <bool Filtered, class Source, class Out, class Finish = Truncate>
ConvResult Interpolate(FrameWindow<Source>& frames, double periodIn, engine_io::FrameProgress& progress,
                       Out& out, Finish&& finish = {}) {
  InputClock clock(periodIn);
  double clockOut = 0.0;
  Batch batch;
  while (frames.Next()) {
    if (!progress.Report(frames.FramesRead(), frames.Unread())) continue;
    const std::uint64_t last = frames.Last();
    do {
      for (double& instant : batch.clockOut) {
        instant = clockOut;
        clockOut = clockOut + kPeriodOut;
      }
      batch.size = clock.Locate(batch.clockOut, kBatch, last, batch.later, batch.clockIn);
      // The samples beyond the newest frame come again with the next block.
      if (batch.size < kBatch) clockOut = batch.clockOut[batch.size];
      frames.template Values<Filtered>(batch);
      double values[kBatch];
      InterpolateValues(batch, periodIn, values);
      finish(values, batch.size, batch.samples);
      out(batch.samples, batch.size);
    } while (batch.size == kBatch);
    // A full disk stops the work within a block, whatever the input claims.
    if (out.Failed()) return convWriteError;
  }
  return frames.Result();
}

// The whole standard conversion of `frameCount` frames at `rate` from a
// source of doubles.
template <FrameSource<double> Source, class Out, class Finish = Truncate>
ConvResult ResampleStandard(Source& source, std::uint32_t rate, std::uint32_t frameCount,
                            engine_io::FrameProgress& progress, Out& out, Finish&& finish = {}) {
  if (rate == kDeviceRate) return PassThrough(source, frameCount, progress, out, finish);
  const FirRow* filter = ChooseFilter(rate);
  FrameWindow frames(source, frameCount, filter);
  double periodIn = 1.0 / rate;
  return filter ? Interpolate<true>(frames, periodIn, progress, out, finish)
                : Interpolate<false>(frames, periodIn, progress, out, finish);
}
