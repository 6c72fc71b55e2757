/*
 * Converts a recording to a device's format. A WAV file without options goes straight to
 * ConvertFile; other input is wrapped in WavInput or DecodedInput, whose matching members let
 * Convert and Pass serve both. Values flow from the source through a rate converter and a
 * finishing step into the encoder and the BlockWriter. Normalising adds an earlier pass that only
 * measures the peak.
 */
#include "to_device.h"

#include <cmath>
#include <exception>
#include <optional>

#include "adpcm.h"
#include "alaw.h"
#include "decoder_source.h"
#include "encoding_sink.h"
#include "progress.h"
#include "resample.h"
#include "soxr_resampler.h"
#include "stream_io.h"
#include "wav_frames.h"
#include "wav_reader.h"

using engine_io::BlockWriter;
using engine_io::FrameProgress;
using engine_io::Log;

namespace {

// -1 dBFS.
constexpr double kNormalPeak = 32768 * 0.89125093813374556;

// A WAV file that the standard reader takes, as the driver needs to know it.
class WavInput {
 public:
  explicit WavInput(std::FILE* input) {
    if (!engine_io::Seek(input, 0, SEEK_SET)) {
      result_ = convReadError;
      return;
    }
    result_ = ReadWavHeader(input, format_, frameCount_);
    // source_ stays empty after a failure, so Result() must be convOk before Source() is called.
    if (result_ == convOk) source_.emplace(input, format_, frameCount_);
  }

  ConvResult Result() const { return result_; }
  WavFrameSource<double>& Source() { return *source_; }
  std::uint32_t Rate() const { return format_.sampleRate; }
  std::uint32_t FrameCount() const { return frameCount_; }
  // Whole seconds, rounded down: 20000 frames at 8000 Hz give 2.
  std::uint32_t TotalSeconds() const { return frameCount_ / format_.sampleRate; }
  MediaResult Failure(ConvResult code) const { return {code, {}}; }

 private:
  WavFormat format_;
  std::uint32_t frameCount_ = 0;
  ConvResult result_ = convOk;
  std::optional<WavFrameSource<double>> source_;
};

// Any other file, through FFmpeg's decoders.
class DecodedInput {
 public:
  explicit DecodedInput(std::FILE* input) : source_(Rewound(input)) {}

  // Tells only whether opening worked; a later read error comes back as the result of the pass.
  ConvResult Result() const { return source_.Opened() ? convOk : source_.Result(); }
  DecoderSource& Source() { return source_; }
  std::uint32_t Rate() const { return source_.Rate(); }
  std::uint32_t FrameCount() const { return source_.FrameCount(); }
  // Counts the frames read so far, so it is the full length only after the pass.
  std::uint32_t TotalSeconds() const { return static_cast<std::uint32_t>(source_.FramesRead() / Rate()); }
  // The decoder's own reason where the failure is the source's.
  MediaResult Failure(ConvResult code) const {
    // A write error differs from the source's own code and so gets no decoder reason.
    if (source_.Result() == code) return {code, source_.Reason()};
    return {code, {}};
  }

 private:
  static std::FILE* Rewound(std::FILE* input) {
    engine_io::Seek(input, 0, SEEK_SET);
    return input;
  }

  DecoderSource source_;
};

// Drops the measuring pass's samples, as only the peak matters there.
struct NullSink {
  void operator()(const std::int16_t*, int) {}
  bool Failed() const { return false; }
};

// One pass of the rate converter over the input's source.
template <class Input, class Out, class Finish>
ConvResult Pass(Input& in, bool hq, FrameProgress& progress, Out& out, Finish&& finish) {
  if (hq) return ResampleHq(in.Source(), in.Rate(), progress, out, finish);
  return ResampleStandard(in.Source(), in.Rate(), in.FrameCount(), progress, out, finish);
}

// The gain that brings the loudest value the chain makes to -1 dBFS; silence stays as it is.
template <class Input>
ConvResult MeasureGain(Input& in, bool hq, double& gain) {
  // With a null stream the measuring pass prints no progress lines.
  Log silent(nullptr);
  FrameProgress progress(silent, in.FrameCount());
  NullSink nowhere;
  PeakMeter meter;
  ConvResult result = Pass(in, hq, progress, nowhere, meter);
  // A peak of 16384 gives 29204.5 / 16384, about 1.78 or +5.0 dB. The test also avoids dividing by
  // zero.
  gain = meter.peak > 0 ? kNormalPeak / meter.peak : 1.0;
  return result;
}

template <class Input>
MediaResult Convert(std::FILE* input, std::FILE* output, int device, const ToDeviceOptions& options, Log& log) {
  // Held in an optional so that the second pass can destroy the input and build it anew in place.
  std::optional<Input> in(std::in_place, input);
  if (ConvResult r = in->Result(); r != convOk) return in->Failure(r);
  log.SamplingRate(in->Rate());
  double gain = 1.0;
  if (options.normalize) {
    if (ConvResult r = MeasureGain(*in, options.hq, gain); r != convOk) return in->Failure(r);
    log.Print("Gain: %+.1f dB\r\n", 20 * std::log10(gain));
    // The second pass reads the file again from its start.
    in.emplace(input);
    if (ConvResult r = in->Result(); r != convOk) return in->Failure(r);
  }

  // Made only after opening and measuring succeeded, so a failure there writes nothing to the
  // output.
  BlockWriter writer(output);
  FrameProgress progress(log, in->FrameCount());
  // Generic because the two encoders are different types, as are Amplify and Truncate.
  auto run = [&](auto encoder) {
    EncodingSink sink(encoder, writer);
    return options.normalize ? Pass(*in, options.hq, progress, sink, Amplify{gain})
                             : Pass(*in, options.hq, progress, sink, Truncate{});
  };
  ConvResult result = device == dfTR62XX ? run(AdpcmStreamEncoder(AdpcmState{})) : run(ALawStreamEncoder());
  // Finish runs even after a failed pass, and its failure replaces that pass's code.
  if (!writer.Finish()) result = convWriteError;
  if (result != convOk) return in->Failure(result);
  log.Closing(in->TotalSeconds());
  return {};
}

}  // namespace

MediaResult ConvertToDevice(std::FILE* input, std::FILE* output, int device, const ToDeviceOptions& options,
                            std::FILE* logStream) {
  Log log(logStream);
  try {
    if (CheckWavFile(input) != convOk) return Convert<DecodedInput>(input, output, device, options, log);
    if (options.hq || options.normalize) return Convert<WavInput>(input, output, device, options, log);
    // CheckWavFile has used the stream; the input classes rewind for themselves, but here it must
    // be done before ConvertFile.
    if (!engine_io::Seek(input, 0, SEEK_SET)) return {convReadError, {}};
    return {ConvertFile(input, output, 0, device, logStream), {}};
  } catch (const std::exception& e) {
    return {convWriteError, e.what()};
  }
}
