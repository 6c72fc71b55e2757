// The runner chooses each chain from the settings and the input, and a file
// that no reader takes gets the WAV reader's verdict whether or not the media
// module is there: every front end then says the same of it.
#include "conversion_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "convert.h"
#include "gsm_codec.h"
#include "media_client.h"
#include "streams.h"
#include "ulaw.h"
#include "wav_files.h"
#include "wav_writer.h"

namespace {

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A tenth of a second at 8000 Hz. That rate lets the ULaw rows below keep it unchanged while Sln16
// needs a matched one, and the constant sample 1000 makes an encoded result easy to foretell: one
// code, repeated.
const Bytes kWav = Pcm16Wav(8000, 1, std::vector<std::int16_t>(800, 1000));

// A GSM 6.10 WAV file's header and one silent block.
Bytes GsmWavFile() {
  std::uint8_t header[kMostWavHeaderSize];
  // MakeWavHeader returns the length of the header it made, which may be less than the buffer's,
  // so only that many bytes are copied into the file.
  const std::uint32_t size = MakeWavHeader(header, Codec::Gsm, 8000, kGsmWavBlockBytes, kGsmWavBlockSamples);
  Bytes file(header, header + size);
  // Growing the vector appends zero bytes, and these are the one block that the header announces.
  file.resize(size + kGsmWavBlockBytes);
  return file;
}

// A G.711 WAV file's header and a few codes.
Bytes G711WavFile(Codec law) {
  std::uint8_t header[kMostWavHeaderSize];
  // The two 4s are data bytes and samples. G.711 keeps one sample in a byte, so both must equal
  // the number of codes pushed below.
  const std::uint32_t size = MakeWavHeader(header, law, 8000, 4, 4);
  Bytes file(header, header + size);
  for (std::uint8_t code : {0x00, 0x7F, 0x80, 0xFF}) file.push_back(code);
  return file;
}

// Each row lists only the stages that differ from a default Chain. The ID3 text and the GSM WAV
// get a source stage of their own only without strict; with it they fall back to the default
// chain. A level changes the rate stage too: WAV at 8000 Hz to ULaw is Unchanged without one and
// Matched with -26.
TEST(ChooseChain, FollowsTheSettingsAndWhatTheInputIs) {
  struct Case {
    const char* name;
    Conversion conversion;
    Bytes input;
    Chain chain;
  };
  using enum SourceStage;
  const Case cases[] = {
      {"WAV", {Format::Wav, Format::Tr}, kWav, {}},
      {"recording", {Format::Wav, Format::Mb}, Text("ID3..."), {.source = Decoder}},
      {"strict recording", {Format::Wav, Format::Mb, {.strict = true}}, Text("ID3..."), {}},
      {"hq", {Format::Wav, Format::Tr, {.hq = true}}, kWav, {.rate = RateStage::Hq}},
      {"normalize", {Format::Wav, Format::Tr, {.normalize = true}}, kWav, {.gain = GainStage::Normalize}},
      {"to WAV", {Format::Tr, Format::Wav}, Text("codes"), {.sink = SinkStage::WavFile}},
      {"to FLAC", {Format::Mb, Format::Flac}, Text("codes"), {.sink = SinkStage::Encoder}},
      {"telephone at its rate", {Format::Wav, Format::ULaw}, kWav, {.rate = RateStage::Unchanged}},
      {"telephone at another", {Format::Wav, Format::Sln16}, kWav, {.rate = RateStage::Matched}},
      {"GSM WAV", {Format::Wav, Format::Tr}, GsmWavFile(), {.source = GsmWav}},
      {"GSM WAV strict", {Format::Wav, Format::Tr, {.strict = true}}, GsmWavFile(), {}},
      {"GSM WAV at its rate",
       {Format::Wav, Format::ULaw},
       GsmWavFile(),
       {.source = GsmWav, .rate = RateStage::Unchanged}},
      {"GSM WAV at another",
       {Format::Wav, Format::Sln16},
       GsmWavFile(),
       {.source = GsmWav, .rate = RateStage::Matched}},
      // Read back by the engine, without the module.
      {"µ-law WAV back", {Format::WavULaw, Format::Wav}, G711WavFile(Codec::ULaw), {.sink = SinkStage::WavFile}},
      {"A-law WAV back", {Format::WavALaw, Format::Wav}, G711WavFile(Codec::ALaw), {.sink = SinkStage::WavFile}},
      {"telephone level",
       {Format::Wav, Format::ULaw, {.level = -26}},
       kWav,
       {.rate = RateStage::Matched, .gain = GainStage::Level, .level = -26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* in = StreamOf(c.input);
    EXPECT_EQ(ChooseChain(c.conversion, in).chain, c.chain);
    // Choosing looks into the input, yet has to leave the stream at its start, because the caller
    // hands the same stream on to the conversion.
    EXPECT_EQ(std::ftell(in), 0);
    std::fclose(in);
  }
}

// DecodedChain is given no input to look at: the source is Decoder in both cases, and the settings
// alone decide the rate and gain stages.
TEST(DecodedChain, IsTheChosenChainBehindADecoder) {
  using enum SourceStage;
  EXPECT_EQ(DecodedChain({Format::Wav, Format::Tr, {.hq = true}}),
            (Chain{.source = Decoder, .rate = RateStage::Hq}));
  EXPECT_EQ(DecodedChain({Format::Wav, Format::Mb, {.normalize = true}}),
            (Chain{.source = Decoder, .gain = GainStage::Normalize}));
}

// The first input lacks the RIFF mark and is no WAV at all; the second has RIFF and WAVE in place
// but no chunks after them, so it counts as damaged instead.
TEST(RunConversion, AFileNoReaderTakesKeepsTheWavReadersVerdict) {
  struct Case {
    const char* name;
    Bytes input;
    ConvResult code;
  };
  const Case cases[] = {
      {"text", Text("Call me back after nine.\n"), convNotWav},
      {"cut RIFF", Text("RIFF....WAVE but nothing else"), convDamaged},
  };
  // Where the module loads, it finds no recording; where it does not, it says so.
  const MediaReason why = MediaModuleLoads() ? MediaReason::NotMedia : MediaReason::ModuleMissing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* in = StreamOf(c.input);
    std::FILE* out = TemporaryStream();
    const MediaFailure result = RunConversion({Format::Wav, Format::Mb}, in, out, nullptr);
    EXPECT_EQ(result.code, c.code);
    // Only the input that is not a WAV has its reason checked, since that reason depends on
    // whether the module loads. The code must be the same either way.
    if (c.code == convNotWav) {
      EXPECT_EQ(result.reason, why);
    }
    // A refused input must leave the output empty, with no partial result in it.
    EXPECT_EQ(ContentsOf(out), Bytes());
    std::fclose(in);
    std::fclose(out);
  }
}

TEST(RunConversion, RunsTheEnginesOwnChainsWithoutTheModule) {
  // None of these settings calls for the module: kWav is plain PCM, and neither strict nor
  // normalize changes the output's length, so one expected size serves the three runs.
  for (Settings settings : {Settings{}, Settings{.strict = true}, Settings{.normalize = true}}) {
    std::FILE* in = StreamOf(kWav);
    std::FILE* out = TemporaryStream();
    const MediaFailure result = RunConversion({Format::Wav, Format::Mb, settings}, in, out, nullptr);
    EXPECT_EQ(result.code, convOk);
    EXPECT_EQ(result.reason, MediaReason::None);
    EXPECT_EQ(ContentsOf(out).size(),
              799u);  // every frame but the last: at 8000 Hz the last frame has no successor
    std::fclose(in);
    std::fclose(out);
  }
}

// A telephone format's codes of a recording at its rate, by the engine alone.
TEST(RunConversion, TheEngineEncodesARecordingAtATelephoneFormatsRate) {
  const Conversion conversion{Format::Wav, Format::ULaw};
  std::FILE* in = StreamOf(kWav);
  std::FILE* out = TemporaryStream();
  // The chain is chosen from the same stream that is then converted, so this also relies on
  // ChooseChain putting the stream back at its start.
  EXPECT_EQ(RunEngineChain(conversion, ChooseChain(conversion, in).chain, in, out, nullptr), convOk);
  // With the rate unchanged each of the 800 samples gives one code, and equal samples give equal
  // codes.
  EXPECT_EQ(ContentsOf(out), Bytes(800, ULawCompressSample(1000)));
  std::fclose(in);
  std::fclose(out);
}

// The input is a sound WAV file, so the refusal comes from the pair of formats: neither WAV to
// FLAC nor one device format to another is a conversion here.
TEST(RunConversion, RefusesTwoFormatsThatMakeNoConversion) {
  std::FILE* in = StreamOf(kWav);
  std::FILE* out = TemporaryStream();
  EXPECT_EQ(RunConversion({Format::Wav, Format::Flac}, in, out, nullptr).code, convUnknownCodec);
  EXPECT_EQ(RunConversion({Format::Tr, Format::Mb}, in, out, nullptr).code, convUnknownCodec);
  std::fclose(in);
  std::fclose(out);
}

}  // namespace
