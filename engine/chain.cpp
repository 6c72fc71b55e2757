/*
 * Picks the stages for a conversion from its direction and settings, and reads the input only
 * towards a device with strict off.
 */
#include "chain.h"

#include "stream_io.h"
#include "wav_reader.h"

Chain ChooseChain(const Conversion& conversion, std::FILE* input) {
  Chain chain;
  if (conversion.ToWav()) {
    chain.sink = conversion.audio == AudioFormat::Wav ? SinkStage::WavFile : SinkStage::Encoder;
    return chain;
  }
  const Settings& settings = conversion.settings;
  chain.rate = settings.hq ? RateStage::Hq : RateStage::Standard;
  chain.normalize = settings.normalize;
  if (!settings.strict) {
    const bool wav = CheckWavFile(input) == convOk;
    // Whatever the check read, the chosen source has to start from byte 0.
    engine_io::Seek(input, 0, SEEK_SET);
    chain.source = wav ? SourceStage::WavReader : SourceStage::Decoder;
  }
  return chain;
}
