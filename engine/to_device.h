// The conversion towards a message file for any chain that is not the
// window's own: a source (the WAV reader, a decoder, the browser's samples),
// the standard or the high-quality rate converter (or none, where a
// telephone format's rate is the recording's), an optional gain found in a
// first pass, then the file's encoder. The window's own chain is
// wav_to_device.h, specialised for speed; both print the same lines.
//
// `Input` is the source stage: Open() (again from the start, for a second
// pass), Source() (a FrameSource of doubles), Rate(), FrameCount() and
// TotalSeconds(). `hq` runs the high-quality converter:
// hq(source, rate, outputRate, progress, out, finish).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "chain.h"
#include "clipping.h"
#include "devices.h"
#include "encoding_sink.h"
#include "glibc_math.h"
#include "g711_wav_input.h"
#include "gsm_wav_input.h"
#include "progress.h"
#include "resample.h"
#include "speech_level.h"
#include "stream_io.h"
#include "wav_input.h"
#include "wav_writer.h"

namespace to_device_detail {

// -1 dBFS.
inline constexpr double kNormalPeak = 32768 * 0.89125093813374556;

struct NullSink {
  void operator()(const std::int16_t*, int) {}
  bool Failed() const { return false; }
};

// Every value of the source, each finished into a sample: no rate converter.
template <class Source, class Out, class Finish>
ConvResult Unchanged(Source& source, engine_io::FrameProgress& progress, Out& out, Finish& finish) {
  double values[kBlockFrames];
  std::int16_t samples[kBlockFrames];
  std::uint64_t read = 0;
  while (int fresh = source.Read(values)) {
    read += fresh;
    progress.Report(read, source.Unread());
    finish(values, fresh, samples);
    out(samples, fresh);
    if (out.Failed()) return convWriteError;
  }
  return source.Result();
}

// One pass of the chain's rate converter over the input's source, towards `rate`.
template <class Input, class Hq, class Out, class Finish>
ConvResult Pass(Input& in, const Chain& chain, std::uint32_t rate, Hq& hq, engine_io::FrameProgress& progress,
                Out& out, Finish&& finish) {
  switch (chain.rate) {
    case RateStage::Standard:
      return ResampleStandard(in.Source(), in.Rate(), in.FrameCount(), progress, out, finish);
    case RateStage::Matched:
    case RateStage::Unchanged:
      if (in.Rate() == rate) return Unchanged(in.Source(), progress, out, finish);
      [[fallthrough]];
    case RateStage::Hq:
      break;
  }
  return hq(in.Source(), in.Rate(), rate, progress, out, finish);
}

}  // namespace to_device_detail

// `format` is the message file's: a device's or a telephone system's.
// Where the chain sets a speech level: the level the file has, and whether
// it is below the one asked, so that nothing clips. `clipping`, where given,
// counts the samples that clipped all the same.
struct LevelOutcome {
  double level = 0;
  bool lowered = false;
};

template <class Input, class Hq>
ConvResult ConvertToMessageFile(Input& in, std::FILE* output, const FormatInfo& format, const Chain& chain,
                                Hq&& hq, engine_io::Log& log, LevelOutcome* levelOutcome = nullptr,
                                ClipCount* clipping = nullptr) {
  using namespace to_device_detail;
  if (ConvResult r = in.Open(); r != convOk) return r;
  log.SamplingRate(in.Rate());
  double gain = 1.0;
  if (chain.gain == GainStage::Normalize) {
    // The gain that brings the loudest value the chain makes to -1 dBFS;
    // silence stays as it is.
    engine_io::Log silent(nullptr);
    engine_io::FrameProgress unseen(silent, in.FrameCount());
    NullSink nowhere;
    PeakMeter meter;
    if (ConvResult r = Pass(in, chain, format.writtenRate, hq, unseen, nowhere, meter); r != convOk) return r;
    gain = meter.peak > 0 ? kNormalPeak / meter.peak : 1.0;
    log.Print("Gain: %+.1f dB\r\n", 20 * glibc_math::Log10(gain));
    if (ConvResult r = in.Open(); r != convOk) return r;
  }
  if (chain.gain == GainStage::Level) {
    // The gain that brings the active speech level to the chain's, or the
    // highest below it that clips nothing; silence stays as it is.
    engine_io::Log silent(nullptr);
    engine_io::FrameProgress unseen(silent, in.FrameCount());
    NullSink nowhere;
    SpeechLevelMeter meter(format.writtenRate);
    if (ConvResult r = Pass(in, chain, format.writtenRate, hq, unseen, nowhere, meter); r != convOk) return r;
    const double measured = meter.ActiveLevel();
    LevelOutcome reached{measured};
    if (measured != SpeechLevelMeter::kSilence) {
      gain = glibc_math::Pow(10.0, (chain.level - measured) / 20);
      reached.level = chain.level;
      if (meter.Peak() * gain > 32767.0) {
        gain = 32767.0 / meter.Peak();
        reached = {measured + 20 * glibc_math::Log10(gain), true};
      }
    }
    log.Print("Gain: %+.1f dB\r\n", 20 * glibc_math::Log10(gain));
    if (levelOutcome) *levelOutcome = reached;
    if (ConvResult r = in.Open(); r != convOk) return r;
  }

  engine_io::BlockWriter writer(output);
  const bool wav = format.container == Container::Wav;
  const bool au = format.container == Container::Au;
  std::uint8_t header[kMostWavHeaderSize];
  // Its sizes are known at the end; a pipe keeps the largest, as streamed WAV
  // does, or Sun audio's "unknown".
  if (wav)
    writer.PutBytes(header, MakeWavHeader(header, format.codec, format.writtenRate, UINT32_MAX, UINT32_MAX));
  if (au) writer.PutBytes(header, MakeAuHeader(header, format.writtenRate, UINT32_MAX));
  engine_io::FrameProgress progress(log, in.FrameCount());
  std::uint64_t bytes = 0;
  std::uint64_t samples = 0;
  ConvResult result = WithEncoder(format, [&](auto encoder) {
    EncodingSink sink(std::move(encoder), writer);
    const std::uint32_t rate = format.writtenRate;
    const ConvResult r = chain.gain != GainStage::None
                             ? Pass(in, chain, rate, hq, progress, sink, Amplify{gain, clipping})
                             : Pass(in, chain, rate, hq, progress, sink, Truncate{clipping});
    if (r == convOk) sink.Finish();
    const std::uint8_t pad = 0;
    if (r == convOk && wav && sink.Bytes() % 2 != 0) writer.PutBytes(&pad, 1);
    bytes = sink.Bytes();
    samples = sink.Samples();
    return r;
  });
  if (!writer.Finish()) result = convWriteError;
  const std::uint32_t headerSize = wav ? WavHeaderSize(format.codec) : kAuHeaderSize;
  if (result == convOk && (wav || au) && (bytes > UINT32_MAX - headerSize || samples > UINT32_MAX))
    result = convTooLarge;
  if (result == convOk && (wav || au) && engine_io::Seek(output, 0, SEEK_SET)) {
    const auto data = static_cast<std::uint32_t>(bytes);
    const std::uint32_t size = wav ? MakeWavHeader(header, format.codec, format.writtenRate, data,
                                                   static_cast<std::uint32_t>(samples))
                                   : MakeAuHeader(header, format.writtenRate, data);
    if (std::fwrite(header, 1, size, output) != size || std::fflush(output) != 0) result = convWriteError;
  }
  if (result != convOk) return result;
  log.Closing(in.TotalSeconds());
  return convOk;
}

// The same from the engine's own sources, as the chain names them: the WAV
// reader, libgsm's decoder of a GSM WAV file, or a G.711 WAV file's codes.
template <class Hq>
ConvResult ConvertFromEngineSource(std::FILE* input, std::FILE* output, const FormatInfo& format,
                                   const Chain& chain, Hq&& hq, engine_io::Log& log,
                                   LevelOutcome* levelOutcome = nullptr, ClipCount* clipping = nullptr) {
  if (chain.source == SourceStage::GsmWav) {
    GsmWavInput in(input);
    return ConvertToMessageFile(in, output, format, chain, hq, log, levelOutcome, clipping);
  }
  if (chain.source == SourceStage::G711Wav) {
    G711WavInput in(input);
    return ConvertToMessageFile(in, output, format, chain, hq, log, levelOutcome, clipping);
  }
  WavInput in(input);
  return ConvertToMessageFile(in, output, format, chain, hq, log, levelOutcome, clipping);
}
