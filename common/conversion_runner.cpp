#include "conversion_runner.h"

#include "convert.h"
#include "gsm_codec.h"
#include "gsm_wav_input.h"
#include "media_client.h"
#include "stream_io.h"
#include "telephone_to_wav.h"
#include "wav_reader.h"

namespace {

// Every stage but the source, which the input decides.
Chain StagesFor(const Conversion& conversion) {
  Chain chain;
  if (conversion.ToWav()) {
    chain.sink = Info(conversion.to).engineWrites ? SinkStage::WavFile : SinkStage::Encoder;
    return chain;
  }
  const Settings& settings = conversion.settings;
  // A telephone system's file is never made through the device's filter.
  if (!conversion.DeviceChain())
    chain.rate = RateStage::Matched;
  else
    chain.rate = settings.hq ? RateStage::Hq : RateStage::Standard;
  chain.gain = settings.normalize ? GainStage::Normalize : GainStage::None;
  if (settings.level) {
    chain.gain = GainStage::Level;
    chain.level = *settings.level;
  }
  return chain;
}

// The rate of the recording the engine's own source reads; 0 where the
// module's decoder reads it.
std::uint32_t EngineSourceRate(const ChosenChain& chosen, std::FILE* input) {
  if (chosen.chain.source == SourceStage::GsmWav) return GsmWavInput::kRate;
  if (chosen.chain.source == SourceStage::G711Wav) {
    G711WavLayout layout;
    const bool read = ReadG711WavHeader(input, layout) == convOk;
    engine_io::Seek(input, 0, SEEK_SET);
    return read ? layout.rate : 0;
  }
  if (chosen.chain.source != SourceStage::WavReader || chosen.wavVerdict != convOk) return 0;
  WavFormat format;
  std::uint32_t frames = 0;
  const bool read = ReadWavHeader(input, format, frames) == convOk;
  engine_io::Seek(input, 0, SEEK_SET);
  return read ? format.sampleRate : 0;
}

}  // namespace

Chain DecodedChain(const Conversion& conversion) {
  Chain chain = StagesFor(conversion);
  if (!conversion.ToWav()) chain.source = SourceStage::Decoder;
  return chain;
}

ChosenChain ChooseChain(const Conversion& conversion, std::FILE* input) {
  ChosenChain chosen{StagesFor(conversion)};
  Chain& chain = chosen.chain;
  if (!conversion.ToWav() && !conversion.settings.strict) {
    chosen.wavVerdict = CheckWavFile(input);
    chain.source = chosen.wavVerdict == convOk ? SourceStage::WavReader : SourceStage::Decoder;
    // libgsm, not FFmpeg's decoder, which lets a loud frame's samples wrap
    // and keeps the padded last block whole; a malformed one gets its
    // reasons from it as it does read back.
    // A µ-law or A-law WAV file's codes are expanded in the engine too, to
    // FFmpeg's very samples, without the module.
    if (chosen.wavVerdict != convOk) {
      GsmWavLayout layout;
      ReadGsmWavHeader(input, layout);
      G711WavLayout g711;
      if (layout.gsm)
        chain.source = SourceStage::GsmWav;
      else if (ReadG711WavHeader(input, g711) == convOk)
        chain.source = SourceStage::G711Wav;
    }
    engine_io::Seek(input, 0, SEEK_SET);
  }
  // A WAV file the engine reads already at a telephone format's rate needs
  // no converter, and so not the module's start either.
  if (chain.rate == RateStage::Matched && chain.gain != GainStage::Level &&
      EngineSourceRate(chosen, input) == conversion.MessageFile().writtenRate)
    chain.rate = RateStage::Unchanged;
  return chosen;
}

Format TelephoneWavHolds(std::FILE* input) {
  GsmWavLayout gsm;
  const ConvResult read = ReadGsmWavHeader(input, gsm);
  G711WavLayout g711;
  Format holds = Format::Wav;
  if (read == convOk || (gsm.fault != GsmWavFault::None && gsm.fault != GsmWavFault::FormatTag))
    holds = Format::WavGsm;
  else if (ReadG711WavHeader(input, g711) == convOk)
    holds = g711.uLaw ? Format::WavULaw : Format::WavALaw;
  engine_io::Seek(input, 0, SEEK_SET);
  return holds;
}

MediaFailure RunConversion(const Conversion& conversion, std::FILE* input, std::FILE* output,
                           std::FILE* log) {
  if (!conversion.Valid()) return {.code = convUnknownCodec};
  const ChosenChain chosen = ChooseChain(conversion, input);
  MediaFailure result;
  if (!chosen.chain.NeedsMedia()) {
    ClipCount clipping;
    result = {.code = RunEngineChain(conversion, chosen.chain, input, output, log, &clipping),
              .clipped = clipping.clipped,
              .samples = clipping.samples};
  } else {
    result = RunInMediaModule(conversion, chosen.chain, input, output, log);
    // A file that nothing reads, or that only a missing module might have
    // read, is what the WAV reader found it to be.
    const bool refused = chosen.chain.source != SourceStage::WavReader;
    if (refused && (result.reason == MediaReason::ModuleMissing || FoundNoRecording(result.reason)))
      result.code = chosen.wavVerdict;
  }
  const bool gsm = Info(conversion.from).codec == Codec::Gsm || chosen.chain.source == SourceStage::GsmWav;
  if (result.code == convDamaged && gsm) {
    const GsmFileFault fault = DescribeGsmFile(
        input, chosen.chain.source == SourceStage::GsmWav ? Info(Format::WavGsm) : Info(conversion.from));
    if (fault.wav != GsmWavFault::None && fault.wav != GsmWavFault::FormatTag) {
      result.reason = MediaReason::GsmWavLayout;
      result.numbers[0] = static_cast<int>(fault.wav) - static_cast<int>(GsmWavFault::Channels);
      result.numbers[1] = static_cast<int>(fault.found);
    } else if (fault.badFrame >= 0) {
      result.reason = MediaReason::GsmBadFrame;
      result.at = static_cast<double>(fault.badFrame) * kGsmFrameSamples / 8000;
    }
  }
  return result;
}
