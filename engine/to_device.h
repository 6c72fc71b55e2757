// The conversion towards a device for any chain that is not the window's own:
// a source (the WAV reader, a decoder, the browser's samples), the standard
// or the high-quality rate converter, an optional gain found in a first pass,
// then the device's encoder into its file. The window's own chain is
// wav_to_device.h, specialised for speed; both print the same lines.
//
// `Input` is the source stage: Open() (again from the start, for a second
// pass), Source() (a FrameSource of doubles), Rate(), FrameCount() and
// TotalSeconds(). `hq` runs the high-quality converter:
// hq(source, rate, progress, out, finish), as ResampleStandard is called.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "chain.h"
#include "devices.h"
#include "encoding_sink.h"
#include "progress.h"
#include "resample.h"
#include "stream_io.h"

namespace to_device_detail {

// -1 dBFS.
inline constexpr double kNormalPeak = 32768 * 0.89125093813374556;

struct NullSink {
  void operator()(const std::int16_t*, int) {}
  bool Failed() const { return false; }
};

// One pass of the chain's rate converter over the input's source.
template <class Input, class Hq, class Out, class Finish>
ConvResult Pass(Input& in, const Chain& chain, Hq& hq, engine_io::FrameProgress& progress, Out& out,
                Finish&& finish) {
  if (chain.rate == RateStage::Hq) return hq(in.Source(), in.Rate(), progress, out, finish);
  return ResampleStandard(in.Source(), in.Rate(), in.FrameCount(), progress, out, finish);
}

}  // namespace to_device_detail

template <class Input, class Hq>
ConvResult ConvertToDevice(Input& in, std::FILE* output, DeviceFormat device, const Chain& chain, Hq&& hq,
                           engine_io::Log& log) {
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
    if (ConvResult r = Pass(in, chain, hq, unseen, nowhere, meter); r != convOk) return r;
    gain = meter.peak > 0 ? kNormalPeak / meter.peak : 1.0;
    log.Print("Gain: %+.1f dB\r\n", 20 * std::log10(gain));
    if (ConvResult r = in.Open(); r != convOk) return r;
  }

  engine_io::BlockWriter writer(output);
  engine_io::FrameProgress progress(log, in.FrameCount());
  ConvResult result = WithEncoder(device, [&](auto encoder) {
    EncodingSink sink(encoder, writer);
    return chain.gain == GainStage::Normalize ? Pass(in, chain, hq, progress, sink, Amplify{gain})
                                              : Pass(in, chain, hq, progress, sink, Truncate{});
  });
  if (!writer.Finish()) result = convWriteError;
  if (result != convOk) return result;
  log.Closing(in.TotalSeconds());
  return convOk;
}
