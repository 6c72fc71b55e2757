// The media module's chains give the same bytes on every system, as the
// engine's corpus does: a 16-bit recording held in other lossless forms
// gives exactly the WAV file's bytes, and --hq, --normalize and a device's
// message into FLAC give the digests recorded here once.
//
// After a deliberate change of the output, print the new table with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 media_test --gtest_filter='MediaCorpus.*'
// and replace media_corpus_digests.inc with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "conversion_runner.h"
#include "convert.h"
#include "corpus_signal.h"
#include "encoded_file_sink.h"
#include "media_chain.h"
#include "sentences.h"
#include "streams.h"

namespace {

struct Output {
  ConvResult result;
  Bytes bytes;
  std::string log;
};

// Through the engine where `chain` is its own, the module's stages otherwise.
Output Through(const Bytes& input, const Conversion& conversion) {
  std::FILE* in = StreamOf(input);
  std::FILE* out = TemporaryStream();
  std::FILE* log = TemporaryStream();
  Output o;
  // As the command line chooses: this also checks that other forms go to a decoder.
  const Chain chain = ChooseChain(conversion, in).chain;
  if (chain.NeedsMedia()) {
    MediaFailure failure = RunMediaChain(conversion, chain, in, out, log);
    o.result = failure.code;
    EXPECT_EQ(failure.code, convOk) << Say(Language::English, failure);
  } else {
    o.result = RunEngineChain(conversion, chain, in, out, log);
  }
  o.bytes = ContentsOf(out);
  o.log = TextOf(log);
  for (std::FILE* f : {in, out, log}) std::fclose(f);
  return o;
}

// The same samples in the forms other programs write them.
Bytes Wav24(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  Bytes data;
  for (std::int16_t s : samples) {
    data.push_back(0);
    PutU16(data, static_cast<std::uint16_t>(s));
  }
  return WavImage().Riff().Format(1, channels, rate, 3 * channels, 24).Chunk("data", data).bytes();
}

Bytes WavFloat(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  Bytes data;
  for (std::int16_t s : samples) {
    const float f = static_cast<float>(s) / 32768.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(data, bits);
  }
  return WavImage().Riff().Format(3, channels, rate, 4 * channels, 32).Chunk("data", data).bytes();
}

void PutBigU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutBigU32(Bytes& out, std::uint32_t v) {
  PutBigU16(out, static_cast<std::uint16_t>(v >> 16));
  PutBigU16(out, static_cast<std::uint16_t>(v));
}

// AIFF: big-endian samples, the rate as an 80-bit extended number.
Bytes Aiff(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  Bytes common;
  PutBigU16(common, channels);
  PutBigU32(common, static_cast<std::uint32_t>(samples.size() / channels));
  PutBigU16(common, 16);
  int top = 31;  // the rate's highest bit, which the mantissa holds explicitly
  while (!(rate >> top)) --top;
  PutBigU16(common, static_cast<std::uint16_t>(16383 + top));
  const std::uint64_t mantissa = static_cast<std::uint64_t>(rate) << (63 - top);
  PutBigU32(common, static_cast<std::uint32_t>(mantissa >> 32));
  PutBigU32(common, static_cast<std::uint32_t>(mantissa));
  Bytes sound(8, 0);  // offset and block size
  for (std::int16_t s : samples) PutBigU16(sound, static_cast<std::uint16_t>(s));
  Bytes body;
  body.insert(body.end(), {'A', 'I', 'F', 'F'});
  body.insert(body.end(), {'C', 'O', 'M', 'M'});
  PutBigU32(body, static_cast<std::uint32_t>(common.size()));
  body.insert(body.end(), common.begin(), common.end());
  body.insert(body.end(), {'S', 'S', 'N', 'D'});
  PutBigU32(body, static_cast<std::uint32_t>(sound.size()));
  body.insert(body.end(), sound.begin(), sound.end());
  Bytes file = {'F', 'O', 'R', 'M'};
  PutBigU32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// FLAC of 8000 Hz mono samples, through the module's own encoder.
Bytes Flac(const std::vector<std::int16_t>& samples) {
  std::FILE* out = TemporaryStream();
  {
    EncodedFileSink sink(out, Format::Flac);
    sink(samples.data(), static_cast<int>(samples.size()));
    EXPECT_EQ(sink.Finish().code, convOk);
  }
  Bytes bytes = ContentsOf(out);
  std::fclose(out);
  return bytes;
}

constexpr RecordedDigest kRecorded[] = {
#include "media_corpus_digests.inc"
};

const char* DeviceName(DeviceFormat device) { return device == dfTR62XX ? "tr" : "mb"; }

TEST(MediaCorpus, LosslessFormsOfA16BitFileGiveItsExactBytes) {
  const std::vector<std::int16_t> stereo = CorpusSignal(44100, (44100 / 3 + 7) * 2, 501);
  const std::vector<std::int16_t> mono = CorpusSignal(kDeviceRate, kDeviceRate / 3 + 7, 502);
  const struct {
    const char* name;
    Bytes wav;
    Bytes other;
  } forms[] = {
      {"24-bit WAV", Pcm16Wav(44100, 2, stereo), Wav24(44100, 2, stereo)},
      {"float WAV", Pcm16Wav(44100, 2, stereo), WavFloat(44100, 2, stereo)},
      {"AIFF", Pcm16Wav(44100, 2, stereo), Aiff(44100, 2, stereo)},
      {"FLAC", Pcm16Wav(kDeviceRate, 1, mono), Flac(mono)},
  };
  for (const auto& form : forms) {
    for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
      SCOPED_TRACE(std::string(form.name) + " to " + DeviceName(device));
      const Conversion conversion = DeviceConversion(Direction::ToDevice, device);
      Output fromWav = Through(form.wav, conversion);
      Output fromOther = Through(form.other, conversion);
      ASSERT_EQ(fromOther.result, convOk);
      EXPECT_EQ(fromOther.bytes, fromWav.bytes);
      EXPECT_EQ(fromOther.log, fromWav.log);
    }
  }
}

std::map<std::string, std::uint64_t> ConvertMediaCorpus() {
  std::map<std::string, std::uint64_t> digests;
  const Bytes wav = Pcm16Wav(44100, 2, CorpusSignal(44100, (44100 / 3 + 7) * 2, 503));
  const struct {
    const char* name;
    Settings settings;
  } ways[] = {{"hq", {.hq = true}},
              {"normalize", {.normalize = true}},
              {"hq-normalize", {.hq = true, .normalize = true}}};
  for (const auto& way : ways) {
    for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
      const Conversion conversion = DeviceConversion(Direction::ToDevice, device, way.settings);
      Output o = Through(wav, conversion);
      EXPECT_EQ(o.result, convOk);
      digests[std::string("44100-stereo-") + way.name + "-to-" + DeviceName(device)] =
          CorpusDigest(o.bytes, o.log);
    }
  }
  for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
    const Conversion conversion{Device(device).format, Format::Flac};
    Output o = Through(CorpusNoise(24001, 200 + device), conversion);
    EXPECT_EQ(o.result, convOk);
    digests[std::string(DeviceName(device)) + "-to-flac"] = CorpusDigest(o.bytes, o.log);
  }
  return digests;
}

TEST(MediaCorpus, EveryConversionGivesTheRecordedBytes) {
  std::map<std::string, std::uint64_t> digests = ConvertMediaCorpus();
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) std::cout << DigestTable(digests);
  EXPECT_EQ(DigestDifferences(digests, kRecorded), std::vector<std::string>{});
}

}  // namespace
