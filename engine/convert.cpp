#include "convert.h"

#include "chain.h"
#include "device_to_wav.h"
#include "progress.h"
#include "to_device.h"
#include "wav_input.h"
#include "wav_to_device.h"

namespace {

// The engine has no high-quality converter; ConvertFile refuses chains that ask for it.
struct NoHq {
  template <class Source, class Out, class Finish>
  ConvResult operator()(Source&, std::uint32_t, engine_io::FrameProgress&, Out&, Finish&) const {
    return convUnknownCodec;
  }
};

}  // namespace

ConvResult ConvertFile(std::FILE* input, std::FILE* output, const Conversion& conversion, std::FILE* logStream) {
  const Settings& settings = conversion.settings;
  if (conversion.ToWav() ? conversion.audio != AudioFormat::Wav : settings.hq) return convUnknownCodec;
  engine_io::Log log(logStream);
  if (!conversion.ToWav() && settings.normalize) {
    WavInput wav(input);
    const Chain chain{.source = SourceStage::WavReader, .rate = RateStage::Standard, .normalize = true};
    return ConvertToDevice(wav, output, conversion.device, chain, NoHq{}, log);
  }
  std::uint32_t totalSeconds = 0;
  ConvResult result = conversion.ToWav() ? ConvertDeviceToWav(input, output, conversion.device, log, totalSeconds)
                                         : ConvertWavToDevice(input, output, conversion.device, log, totalSeconds);
  if (result != convOk) return result;
  log.Closing(totalSeconds);
  return convOk;
}
