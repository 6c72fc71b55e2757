#include "resample.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "adpcm.h"
#include "alaw.h"
#include "input_clock.h"
#include "vector_clones.h"
#include "wav_reader.h"

using engine_io::BlockWriter;
using engine_io::Log;
using engine_io::Progress;

namespace {

constexpr std::uint32_t kDeviceRate = 8000;
constexpr double kPeriodOut = 0.000125;  // the double nearest to 1/8000
// Frames read at a time: 64 KiB of 16-bit stereo, where reading costs least.
constexpr int kBlockFrames = 16384;

// Decoding a block of frames, specialised by layout. A channel's bytes beyond
// the frame count as zero, as they would in a frame buffer of its own. The
// block is read into 16-bit words so that whole 16-bit channels can be
// loaded as such.
template <class Value>
using DecodeBlockFn = void (*)(const std::int16_t* words, int frames, Value* values);

template <unsigned BlockAlign, bool Wide>
std::int32_t Channel(const std::uint8_t* frame, unsigned offset) {
  if constexpr (!Wide) {
    return (frame[offset] - 128) * 256;
  } else {
    unsigned high = offset + 1 < BlockAlign ? frame[offset + 1] : 0;
    return static_cast<std::int16_t>(frame[offset] | high << 8);
  }
}

// A frame's value as a double for the filter and the interpolator, or as a
// sample for the 8000 Hz path, where saturation is all that is left to do.
template <class Value>
Value FrameValue(std::int32_t value) {
  if constexpr (std::is_same_v<Value, std::int16_t>) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
  } else {
    return static_cast<Value>(value);
  }
}

template <unsigned BlockAlign, bool Stereo, bool Wide, class Value>
VECTOR_CLONES
void DecodeBlock(const std::int16_t* words, int frames, Value* values) {
  constexpr unsigned kChannels = Stereo ? 2 : 1;
  if constexpr (Wide && BlockAlign == 2 * kChannels && std::endian::native == std::endian::little) {
    for (int i = 0; i < frames; ++i) {
      std::int32_t value = words[kChannels * i];
      if constexpr (Stereo) value += words[kChannels * i + 1];
      values[i] = FrameValue<Value>(value);
    }
  } else {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words);
    for (int i = 0; i < frames; ++i, bytes += BlockAlign) {
      std::int32_t value = Channel<BlockAlign, Wide>(bytes, 0);
      if constexpr (Stereo) value += Channel<BlockAlign, Wide>(bytes, BlockAlign / 2);
      values[i] = FrameValue<Value>(value);
    }
  }
}

template <unsigned BlockAlign, class Value>
DecodeBlockFn<Value> ChooseDecoder(bool stereo, bool wide) {
  if (stereo) return wide ? DecodeBlock<BlockAlign, true, true, Value> : DecodeBlock<BlockAlign, true, false, Value>;
  return wide ? DecodeBlock<BlockAlign, false, true, Value> : DecodeBlock<BlockAlign, false, false, Value>;
}

template <class Value>
DecodeBlockFn<Value> ChooseDecoder(const WavFormat& format) {
  bool stereo = format.channels == 2;
  bool wide = format.bitsPerSample > 8;
  switch (format.blockAlign) {
    case 1: return ChooseDecoder<1, Value>(stereo, wide);
    case 2: return ChooseDecoder<2, Value>(stereo, wide);
    default: return ChooseDecoder<4, Value>(stereo, wide);
  }
}

// Reads the data chunk a block of whole frames at a time and decodes each
// frame to its mixed value.
template <class Value>
class FrameReader {
 public:
  FrameReader(std::FILE* input, const WavFormat& format, std::uint32_t frameCount)
      : input_(input), blockAlign_(format.blockAlign), unread_(frameCount), decode_(ChooseDecoder<Value>(format)) {}

  // Up to kBlockFrames values; 0 when no whole frame is left to read, and
  // then Result() tells why.
  int Read(Value* values) {
    if (failure_ != convOk || unread_ == 0) return 0;
    std::size_t wanted = std::min<std::uint32_t>(unread_, kBlockFrames) * blockAlign_;
    std::size_t got = std::fread(words_, 1, wanted, input_);
    int frames = static_cast<int>(got / blockAlign_);
    unread_ -= frames;
    // The frames before a short read still count; the failure shows at the next read.
    if (got < wanted) failure_ = std::ferror(input_) ? convReadError : convDamaged;
    decode_(words_, frames, values);
    return frames;
  }

  std::uint32_t Unread() const { return unread_; }
  // convOk once every frame has been read.
  ConvResult Result() const { return failure_; }

 private:
  std::FILE* input_;
  unsigned blockAlign_;
  std::uint32_t unread_;
  DecodeBlockFn<Value> decode_;
  ConvResult failure_ = convOk;
  std::int16_t words_[kBlockFrames * kMaxBlockAlign / 2];
};

// Output samples are made a batch at a time, in stages that each run
// across the batch: where each sample falls, the values it falls between,
// the interpolation. The samples of a batch are independent, so each stage
// keeps the processor busy where one sample at a time would wait on the
// one before.
constexpr int kBatch = 64;

struct Batch {
  int size = 0;
  std::uint64_t later[kBatch];  // the frame at or after the sample's instant
  double clockIn[kBatch];       // that frame's instant
  double clockOut[kBatch];      // the sample's instant
  double values[kBatch][2];     // the earlier and the later frame's value
  std::int16_t samples[kBatch];
};

VECTOR_CLONES
void InterpolateBatch(Batch& batch, double periodIn) {
  for (int i = 0; i < batch.size; ++i) {
    double e = (batch.clockIn[i] - batch.clockOut[i]) / periodIn;  // weight of earlierValue
    batch.samples[i] = ToSample((1 - e) * batch.values[i][1] + e * batch.values[i][0]);
  }
}

// The filtered values of the two frames each sample falls between, from the
// 17 raw values ending at the later one; window[n - origin] holds frame n. Two
// samples at a time, four sums side by side, each summing its terms in
// FilterValue's order.
VECTOR_CLONES
void FilterBatch(const FirRow& row, const double* window, std::int64_t origin, Batch& batch) {
  auto oldest = [&](int i) { return window + (static_cast<std::int64_t>(batch.later[i]) - origin - kFirTaps); };
  int i = 0;
#if defined(__GNUC__)
  using Double2 = double __attribute__((vector_size(16)));
  using Double4 = double __attribute__((vector_size(32)));
  // Two neighbouring raw values of each of the two samples.
  auto load = [](const double* a, const double* b, Double4& both) {
    Double2 low, high;
    std::memcpy(&low, a, sizeof low);
    std::memcpy(&high, b, sizeof high);
    both = __builtin_shufflevector(low, high, 0, 1, 2, 3);
  };
  Double4 c[kFirTaps / 2];
  for (int k = 0; k < kFirTaps / 2; ++k) c[k] = Double4{row[k], row[k], row[k], row[k]};
  for (; i + 1 < batch.size; i += 2) {
    const double* a = oldest(i);
    const double* b = oldest(i + 1);
    Double4 sum = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < kFirTaps / 2; ++k) {
      Double4 older, newer;
      load(a + k, b + k, older);
      load(a + kFirTaps - 1 - k, b + kFirTaps - 1 - k, newer);
      sum += (older + newer) * c[k];
    }
    // The four lanes are the two samples' pairs, side by side in the batch.
    std::memcpy(reinterpret_cast<unsigned char*>(batch.values) + i * sizeof batch.values[0], &sum, sizeof sum);
  }
#endif
  for (; i < batch.size; ++i) {
    const double* a = oldest(i);
    batch.values[i][0] = FilterValue(row, a);
    batch.values[i][1] = FilterValue(row, a + 1);
  }
}

// Keeps the raw values the filter reaches back to and hands out the values
// that enter the interpolator: frames 0 and 1 raw, later frames filtered when
// a filter is on. Only the frames an output sample falls between are ever
// filtered; at 44.1 kHz that is one frame in three.
class FrameWindow {
 public:
  FrameWindow(std::FILE* input, const WavFormat& format, std::uint32_t frameCount, const FirRow* filter)
      : reader_(input, format, frameCount), filter_(filter), oneFrame_(frameCount == 1) {}

  // Reads the next block; false when no whole frame is left.
  bool Next() {
    if (read_ > 0) {
      std::memmove(window_, window_ + fresh_, kCarry * sizeof(double));
      origin_ += fresh_;
    }
    fresh_ = reader_.Read(window_ + kCarry);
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
  std::uint32_t Unread() const { return reader_.Unread(); }
  ConvResult Result() const { return reader_.Result(); }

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

  FrameReader<double> reader_;
  const FirRow* filter_;
  bool oneFrame_;
  std::uint64_t read_ = 0;  // frames read so far
  int fresh_ = 0;           // frames in the newest block
  std::int64_t origin_ = -kCarry;  // the frame at window_[0]
  double head_[2] = {};
  double window_[kCarry + kBlockFrames] = {};  // raw values, frames before the file as 0
};

// Encoders turn a run of samples into device bytes at `out` and return how
// many bytes they wrote.
struct ALawEncoder {
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    ALawCompressBlock(samples, count, out);
    return static_cast<std::size_t>(count);
  }
};

// Two codes a byte, the earlier in the high nibble; an unpaired last code is
// never written.
class AdpcmEncoder {
 public:
  explicit AdpcmEncoder(AdpcmState state) : state_(state) {}
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    // Locals, so that the byte stores cannot make the compiler reload them.
    AdpcmState state = state_;
    std::uint8_t* next = out;
    int i = 0;
    if (highFilled_ && count > 0) {
      *next++ = pending_ | AdpcmEncodeSample(samples[i++], state);
      highFilled_ = false;
    }
    for (; i + 1 < count; i += 2) {
      std::uint8_t high = AdpcmEncodeSample(samples[i], state);
      *next++ = static_cast<std::uint8_t>(high << 4 | AdpcmEncodeSample(samples[i + 1], state));
    }
    if (i < count) {
      pending_ = static_cast<std::uint8_t>(AdpcmEncodeSample(samples[i], state) << 4);
      highFilled_ = true;
    }
    state_ = state;
    return static_cast<std::size_t>(next - out);
  }

 private:
  AdpcmState state_;
  std::uint8_t pending_ = 0;
  bool highFilled_ = false;
};

// Reports the frames read in the loop, once frames 0 and 1 (the one frame of
// a one-frame file) have primed it.
class LoopProgress {
 public:
  LoopProgress(Log& log, std::uint32_t frameCount)
      : log_(log), primed_(std::min<std::uint32_t>(frameCount, 2)), total_(frameCount - primed_),
        steps_(log, total_, total_ / 100) {}
  // False while the priming frames are still unread.
  bool Report(std::uint64_t framesRead, std::uint32_t unread) {
    if (framesRead < primed_) return false;
    if (!opened_) log_.Opening();
    opened_ = true;
    steps_.Reach(unread);
    return true;
  }

 private:
  Log& log_;
  std::uint32_t primed_;
  std::uint32_t total_;
  Progress steps_;
  bool opened_ = false;
};

// At 8000 Hz each frame goes out as it came once the next one has been read;
// the last frame never does (unless it is the only one). Whole numbers all
// the way: saturating a frame's value is all the conversion it needs.
template <class Sink>
ConvResult PassThrough(std::FILE* input, const WavFormat& format, std::uint32_t frameCount, Sink& sink,
                       BlockWriter& writer, LoopProgress& progress) {
  FrameReader<std::int16_t> reader(input, format, frameCount);
  std::int16_t samples[kBlockFrames + 1];  // samples[0]: the newest frame of the block before
  std::uint64_t read = 0;
  while (int fresh = reader.Read(samples + 1)) {
    const int from = read == 0 ? 1 : 0;
    read += fresh;
    progress.Report(read, reader.Unread());
    sink(samples + from, fresh - from);
    samples[0] = samples[fresh];
    if (writer.Failed()) return convWriteError;
  }
  if (reader.Result() != convOk) return reader.Result();
  if (frameCount == 1) sink(samples, 1);
  return convOk;
}

// Every output instant gets the two frames it falls between, found by the
// input clock, and the interpolated value.
template <bool Filtered, class Sink>
ConvResult Interpolate(FrameWindow& frames, double periodIn, Sink& sink, BlockWriter& writer,
                       LoopProgress& progress) {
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
      frames.Values<Filtered>(batch);
      InterpolateBatch(batch, periodIn);
      sink(batch.samples, batch.size);
    } while (batch.size == kBatch);
    // A full disk stops the work within a block, whatever the input claims.
    if (writer.Failed()) return convWriteError;
  }
  return frames.Result();
}

template <class Encoder>
ConvResult Resample(std::FILE* input, const WavFormat& format, std::uint32_t frameCount, Encoder encode,
                    BlockWriter& writer, Log& log) {
  auto sink = [&](const std::int16_t* samples, int count) {
    std::uint8_t codes[kBlockFrames];
    writer.PutBytes(codes, encode(samples, count, codes));
  };
  LoopProgress progress(log, frameCount);
  ConvResult result;
  const FirRow* filter = ChooseFilter(format.sampleRate);
  if (format.sampleRate == kDeviceRate) {
    result = PassThrough(input, format, frameCount, sink, writer, progress);
  } else {
    FrameWindow frames(input, format, frameCount, filter);
    double periodIn = 1.0 / format.sampleRate;
    result = filter ? Interpolate<true>(frames, periodIn, sink, writer, progress)
                    : Interpolate<false>(frames, periodIn, sink, writer, progress);
  }
  return result;
}

}  // namespace

const FirRow* ChooseFilter(std::uint32_t sampleRate) {
  if (sampleRate <= 8000) return nullptr;
  if (sampleRate <= 11025) return &FirCoefficients[0];
  if (sampleRate <= 16000) return &FirCoefficients[1];
  if (sampleRate <= 22050) return &FirCoefficients[2];
  if (sampleRate <= 32000) return &FirCoefficients[3];
  return &FirCoefficients[4];
}

ConvResult ConvertWavToDevice(std::FILE* input, std::FILE* output, int device, AdpcmState& adpcm, Log& log,
                              std::uint32_t& totalSeconds) {
  WavFormat format;
  std::uint32_t frameCount = 0;
  if (ConvResult r = ReadWavHeader(input, format, frameCount); r != convOk) return r;
  log.Print("Sampling rate: %u\r\n", format.sampleRate);

  BlockWriter writer(output);
  ConvResult result = device == dfTR62XX ? Resample(input, format, frameCount, AdpcmEncoder(adpcm), writer, log)
                                         : Resample(input, format, frameCount, ALawEncoder(), writer, log);
  // What was produced before a damaged frame stays in the output. A failed
  // write is named before anything else: the output is lost either way.
  if (!writer.Finish()) result = convWriteError;
  totalSeconds = frameCount / format.sampleRate;
  return result;
}
