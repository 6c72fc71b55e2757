#include "wav_to_device.h"

#include <algorithm>

#include "devices.h"
#include "encoding_sink.h"
#include "resample.h"
#include "stream_io.h"
#include "wav_frames.h"
#include "wav_reader.h"

using engine_io::BlockWriter;
using engine_io::FrameProgress;
using engine_io::Log;

namespace {

// The standard chain, specialised for one encoder at compile time.
template <class Encoder>
ConvResult RunChain(std::FILE* input, const WavFormat& format, std::uint32_t frameCount, Encoder encoder,
                    BlockWriter& writer, Log& log, ClipCount* clipping) {
  EncodingSink<Encoder> sink(encoder, writer);
  FrameProgress progress(log, frameCount);
  // At the device's rate the 16-bit values pass through untouched; only
  // the mix of two channels can have clipped them.
  if (format.sampleRate == kDeviceRate) {
    WavFrameSource<std::int16_t> source(input, format, frameCount);
    const ConvResult result = PassThrough(source, frameCount, progress, sink);
    // The last frame goes out only as the only one.
    const std::uint64_t made = frameCount > 1 ? frameCount - 1 : frameCount;
    if (clipping) *clipping = {std::min<std::uint64_t>(source.Clipped(), made), made};
    return result;
  }
  WavFrameSource<double> source(input, format, frameCount);
  return ResampleStandard(source, format.sampleRate, frameCount, progress, sink, Truncate{clipping});
}

}  // namespace

ConvResult ConvertWavToDevice(std::FILE* input, std::FILE* output, DeviceFormat device, Log& log,
                              std::uint32_t& totalSeconds, ClipCount* clipping) {
  WavFormat format;
  std::uint32_t frameCount = 0;
  if (ConvResult r = ReadWavHeader(input, format, frameCount); r != convOk) return r;
  log.SamplingRate(format.sampleRate);

  BlockWriter writer(output);
  ConvResult result =
      WithEncoder(device, [&](auto encoder) { return RunChain(input, format, frameCount, encoder, writer, log, clipping); });
  // What was produced before a damaged frame stays in the output. A failed
  // write is named before anything else: the output is lost either way.
  if (!writer.Finish()) result = convWriteError;
  totalSeconds = frameCount / format.sampleRate;
  return result;
}
