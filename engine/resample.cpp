#include "resample.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "adpcm.h"
#include "alaw.h"
#include "wav_reader.h"

using engine_io::BlockWriter;
using engine_io::Log;
using engine_io::Progress;

namespace {

constexpr std::uint32_t kDeviceRate = 8000;
constexpr double kPeriodOut = 0.000125;  // the double nearest to 1/8000
constexpr int kBlockFrames = 4096;
constexpr int kHistory = kFirTaps - 1;
constexpr std::size_t kStagedBytes = 8192;  // raw values carried from one block to the next

// Decoding a block of frames, specialised by layout. A channel's bytes beyond
// the frame count as zero, as they would in a frame buffer of its own.
using DecodeBlockFn = void (*)(const std::uint8_t* bytes, int frames, double* values);

template <unsigned BlockAlign, bool Wide>
std::int32_t Channel(const std::uint8_t* frame, unsigned offset) {
  if constexpr (!Wide) {
    return (frame[offset] - 128) * 256;
  } else {
    unsigned high = offset + 1 < BlockAlign ? frame[offset + 1] : 0;
    return static_cast<std::int16_t>(frame[offset] | high << 8);
  }
}

template <unsigned BlockAlign, bool Stereo, bool Wide>
void DecodeBlock(const std::uint8_t* bytes, int frames, double* values) {
  for (int i = 0; i < frames; ++i, bytes += BlockAlign) {
    std::int32_t value = Channel<BlockAlign, Wide>(bytes, 0);
    if constexpr (Stereo) value += Channel<BlockAlign, Wide>(bytes, BlockAlign / 2);
    values[i] = value;
  }
}

// One filtered value per frame from `from` to `to`, each from the 16 raw
// values ending at it. The frames are independent, so the loop runs across
// them with vector instructions where the processor has them; each value is
// still summed in the same order.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FilterBlock(const FirRow& c, const double* history, int from, int to, double* values) {
  for (int i = from; i < to; ++i) values[i] = FilterValue(c, history + i);
}

template <unsigned BlockAlign>
DecodeBlockFn ChooseDecoder(bool stereo, bool wide) {
  if (stereo) return wide ? DecodeBlock<BlockAlign, true, true> : DecodeBlock<BlockAlign, true, false>;
  return wide ? DecodeBlock<BlockAlign, false, true> : DecodeBlock<BlockAlign, false, false>;
}

DecodeBlockFn ChooseDecoder(const WavFormat& format) {
  bool stereo = format.channels == 2;
  bool wide = format.bitsPerSample > 8;
  switch (format.blockAlign) {
    case 1: return ChooseDecoder<1>(stereo, wide);
    case 2: return ChooseDecoder<2>(stereo, wide);
    default: return ChooseDecoder<4>(stereo, wide);
  }
}

// Hands out, frame by frame, the values that enter the interpolator: frames
// 0 and 1 raw, later frames filtered when a filter is on. Reads and filters a
// block at a time; the frames' sums are independent, so a block gives the
// same values as one frame at a time.
class FrameSource {
 public:
  FrameSource(std::FILE* input, const WavFormat& format, std::uint32_t frameCount, const FirRow* filter)
      : input_(input),
        blockAlign_(format.blockAlign),
        unread_(frameCount),
        filter_(filter),
        decode_(ChooseDecoder(format)) {}

  // The next block of values; false when no whole frame is left to read,
  // and Failure() tells why.
  bool NextBlock(const double*& values, int& count) {
    if (!Refill()) return false;
    values = values_;
    count = count_;
    return true;
  }

  ConvResult Failure() const { return failure_ == convOk ? convDamaged : failure_; }

 private:
  bool Refill() {
    if (failure_ != convOk || unread_ == 0) return false;
    std::size_t wanted = std::min<std::uint32_t>(unread_, kBlockFrames) * blockAlign_;
    std::size_t got = std::fread(bytes_, 1, wanted, input_);
    int frames = static_cast<int>(got / blockAlign_);
    unread_ -= frames;
    // The frames before a short read still count; the failure shows at the next refill.
    if (got < wanted) failure_ = std::ferror(input_) ? convReadError : convDamaged;
    if (frames == 0) return false;

    if (!filter_) {
      decode_(bytes_, frames, values_);
    } else {
      double* fresh = history_ + kHistory;
      decode_(bytes_, frames, fresh);
      int first = 0;
      // Frames 0 and 1 pass raw and never enter the filter's history.
      for (; first < frames && started_ < 2; ++first, ++started_) {
        values_[first] = fresh[first];
        fresh[first] = 0.0;
      }
      FilterBlock(*filter_, history_, first, frames, values_);
      std::memmove(history_, history_ + frames, kHistory * sizeof(double));
    }
    count_ = frames;
    return true;
  }

  std::FILE* input_;
  unsigned blockAlign_;
  std::uint32_t unread_;
  const FirRow* filter_;
  DecodeBlockFn decode_;
  ConvResult failure_ = convOk;
  int started_ = 0;  // frames handed to the filter stage so far, up to 2
  int count_ = 0;
  std::uint8_t bytes_[kBlockFrames * kMaxBlockAlign];
  double history_[kHistory + kBlockFrames] = {};  // the raw values before and in the block
  double values_[kBlockFrames];
};

// Encoders put the code of one sample at `out` and return where the next
// byte goes.
// The code depends on the sample's top 12 bits alone, so one lookup in a
// table that the codec fills at compile time gives it.
constexpr auto kALawCodes = [] {
  std::array<std::uint8_t, 4096> codes{};
  for (int i = 0; i < 4096; ++i) codes[i] = ALawCompressSample(static_cast<std::int16_t>(i << 4));
  return codes;
}();

struct ALawEncoder {
  std::uint8_t* operator()(std::int16_t sample, std::uint8_t* out) {
    *out = kALawCodes[static_cast<std::uint16_t>(sample) >> 4];
    return out + 1;
  }
};

// Two codes a byte, the earlier in the high nibble; an unpaired last code is
// never written.
class AdpcmEncoder {
 public:
  explicit AdpcmEncoder(AdpcmState state) : state_(state) {}
  std::uint8_t* operator()(std::int16_t sample, std::uint8_t* out) {
    std::uint8_t code = AdpcmEncodeSample(sample, state_);
    highFilled_ = !highFilled_;
    if (highFilled_) {
      pending_ = static_cast<std::uint8_t>(code << 4);
      return out;
    }
    *out = pending_ | code;
    return out + 1;
  }

 private:
  AdpcmState state_;
  std::uint8_t pending_ = 0;
  bool highFilled_ = false;
};

// Inlined into its one caller, so that the staging cursor stays a register.
template <bool PassThrough, class Sink>
[[gnu::always_inline]] inline ConvResult ResampleInto(FrameSource& frames, Sink& sink, std::uint32_t sampleRate, std::uint32_t frameCount,
                        BlockWriter& writer, Log& log) {
  const double periodIn = 1.0 / sampleRate;
  std::uint32_t remaining = frameCount;
  const double* values = nullptr;
  int count = 0;
  int next = 0;
  auto pull = [&](double& value) {
    if (next == count) {
      if (!frames.NextBlock(values, count)) return false;
      next = 0;
    }
    value = values[next++];
    return true;
  };

  // Frames 0 and 1 (frame 0 twice in a one-frame file) prime the interpolator.
  double earlierValue = 0.0;
  if (!pull(earlierValue)) return frames.Failure();
  --remaining;
  double laterValue = earlierValue;
  if (remaining > 0) {
    if (!pull(laterValue)) return frames.Failure();
    --remaining;
  }
  double clockIn = periodIn;
  double clockOut = 0.0;

  // Everything due up to the instant of laterValue, then the need for the next frame.
  auto step = [&] {
    if constexpr (PassThrough) {
      // The clocks are not consulted: each frame but the last goes out as it came.
      sink(ToSample(earlierValue));
    } else {
      double outValue;
      while (InterpolateStep(periodIn, kPeriodOut, clockIn, clockOut, laterValue, earlierValue, outValue) ==
             stepProduced) {
        sink(ToSample(outValue));
      }
    }
  };

  Progress progress(log, remaining / 100);
  log.Opening();
  step();
  while (remaining > 0) {
    if (next == count) {
      // A full disk stops the work within a block, whatever the input claims.
      if (writer.Failed()) return convWriteError;
      if (!frames.NextBlock(values, count)) return frames.Failure();
      next = 0;
    }
    const double* end = values + std::min<std::uint32_t>(count - next, remaining) + next;
    for (const double* value = values + next; value != end; ++value) {
      --remaining;
      earlierValue = laterValue;
      laterValue = *value;
      progress.Check(remaining);
      step();
    }
    next = static_cast<int>(end - values);
  }
  return convOk;
}

// The codes are staged on the stack and handed to the writer a block at a
// time: the loop's state stays in registers, where stores into a buffer the
// writer owns would make the compiler reload it after every byte.
template <bool PassThrough, class Encoder>
ConvResult Resample(FrameSource& frames, Encoder encode, std::uint32_t sampleRate, std::uint32_t frameCount,
                    BlockWriter& writer, Log& log) {
  std::uint8_t staged[kStagedBytes];
  std::uint8_t* cursor = staged;
  auto sink = [&](std::int16_t sample) {
    cursor = encode(sample, cursor);
    if (cursor == staged + kStagedBytes) {
      writer.PutBytes(staged, kStagedBytes);
      cursor = staged;
    }
  };
  ConvResult result = ResampleInto<PassThrough>(frames, sink, sampleRate, frameCount, writer, log);
  writer.PutBytes(staged, static_cast<std::size_t>(cursor - staged));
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
  FrameSource frames(input, format, frameCount, ChooseFilter(format.sampleRate));
  auto run = [&](auto encoder) {
    return format.sampleRate == kDeviceRate
               ? Resample<true>(frames, encoder, format.sampleRate, frameCount, writer, log)
               : Resample<false>(frames, encoder, format.sampleRate, frameCount, writer, log);
  };
  ConvResult result = device == dfTR62XX ? run(AdpcmEncoder(adpcm)) : run(ALawEncoder());
  // What was produced before a damaged frame stays in the output. A failed
  // write is named before anything else: the output is lost either way.
  if (!writer.Finish()) result = convWriteError;
  totalSeconds = frameCount / format.sampleRate;
  return result;
}
