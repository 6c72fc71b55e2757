/*
 * Routes a conversion to the routine that fits it: device to WAV, telephone file to WAV, the
 * window's plain chain towards a device, or the general engine source for the other chains.
 * RunEngineChain turns away what needs the media module before it touches either file. ConvertFile
 * skips those checks and passes on the caller's direction and device as they are.
 */
#include "convert.h"

#include "device_to_wav.h"
#include "progress.h"
#include "telephone_to_wav.h"
#include "to_device.h"
#include "wav_to_device.h"

namespace {

// The engine has no high-quality converter; RunEngineChain refuses chains that ask for it.
struct NoHq {
  // Has the call shape of a rate converter but reads and writes nothing; the error is its whole
  // result.
  template <class Source, class Out, class Finish>
  ConvResult operator()(Source&, std::uint32_t, std::uint32_t, engine_io::FrameProgress&, Out&,
                        Finish&) const {
    return convUnknownCodec;
  }
};

ConvResult ConvertCounting(std::FILE* input, std::FILE* output, Direction direction, DeviceFormat device,
                           std::FILE* logStream, ClipCount* clipping) {
  engine_io::Log log(logStream);
  std::uint32_t totalSeconds = 0;
  ConvResult result = direction == Direction::FromDevice
                          ? ConvertDeviceToWav(input, output, device, log, totalSeconds)
                          : ConvertWavToDevice(input, output, device, log, totalSeconds, clipping);
  // Leaves before the closing line, so that no playing time is logged for an incomplete file.
  if (result != convOk) return result;
  log.Closing(totalSeconds);
  return convOk;
}

}  // namespace

ConvResult ConvertFile(std::FILE* input, std::FILE* output, Direction direction, DeviceFormat device,
                       std::FILE* logStream) {
  return ConvertCounting(input, output, direction, device, logStream, nullptr);
}

ConvResult RunEngineChain(const Conversion& conversion, const Chain& chain, std::FILE* input,
                          std::FILE* output, std::FILE* logStream, ClipCount* clipping) {
  // Validity comes first because direction() and MessageFile() rely on it: WAV to WAV would pass
  // for a conversion off a device, with WAV as its message file.
  if (!conversion.Valid() || chain.NeedsMedia()) return convUnknownCodec;
  // Off a device the engine writes the window's WAV file, as it is; off a
  // telephone system's file, a WAV file at its rate.
  if (conversion.ToWav()) {
    const bool own =
        conversion.to == Format::Wav && chain.sink == SinkStage::WavFile && chain.gain == GainStage::None;
    if (!own) return convUnknownCodec;
    if (conversion.DeviceChain())
      return ConvertFile(input, output, Direction::FromDevice, conversion.device(), logStream);
    engine_io::Log log(logStream);
    std::uint32_t totalSeconds = 0;
    const ConvResult result =
        ConvertTelephoneToWav(input, output, conversion.MessageFile(), log, totalSeconds);
    if (result == convOk) log.Closing(totalSeconds);
    return result;
  }
  if (chain.sink != SinkStage::DeviceFile) return convUnknownCodec;
  // A gain or another source sends even a device's conversion to the general path below, since
  // ConvertWavToDevice is told of neither.
  if (conversion.DeviceChain() && chain.gain == GainStage::None && chain.source == SourceStage::WavReader)
    return ConvertCounting(input, output, Direction::ToDevice, conversion.device(), logStream, clipping);
  engine_io::Log log(logStream);
  return ConvertFromEngineSource(input, output, conversion.MessageFile(), chain, NoHq{}, log, nullptr,
                                 clipping);
}
