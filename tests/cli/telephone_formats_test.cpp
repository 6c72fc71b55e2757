// msgwav with the telephone systems' formats, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "alaw.h"
#include "formats.h"
#include "g722.h"
#include "gsm_codec.h"
#include "presets.h"
#include "run_msgwav.h"
#include "scratch_dir.h"
#include "speech_level.h"
#include "ulaw.h"
#include "vox.h"
#include "wav_files.h"
#include "wav_writer.h"

namespace {

// Every kind of value a codec meets: silence, full scale both ways, a tone
// and noise; an odd count, so that no length is a whole block.
std::vector<std::int16_t> Speech(std::uint32_t count) {
  std::vector<std::int16_t> samples;
  std::uint32_t noise = 7;
  for (std::uint32_t i = 0; i < count; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const std::uint32_t part = i * 5 / count;
    std::int16_t value = 0;
    if (part == 1) value = (i & 8) ? 32767 : -32768;
    if (part == 2) value = static_cast<std::int16_t>((i % 64) * 1000 - 32000);
    if (part >= 3) value = static_cast<std::int16_t>(noise >> 16);
    samples.push_back(value);
  }
  return samples;
}

std::vector<std::int16_t> SamplesOf(const std::string& wav) {
  std::vector<std::int16_t> samples((wav.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                           static_cast<unsigned char>(wav[45 + 2 * i]) << 8);
  }
  return samples;
}

std::uint32_t RateOf(const std::string& wav) {
  return static_cast<unsigned char>(wav[24]) | static_cast<unsigned char>(wav[25]) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(wav[26])) << 16;
}

std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t s : samples) {
    bytes += static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF);
    bytes += static_cast<char>(static_cast<std::uint16_t>(s) >> 8);
  }
  return bytes;
}

struct Telephone {
  const char* extension;
  std::uint32_t rate;
  // The file the reference encoder makes of `samples`, and what its decoder makes of a file.
  std::string (*encode)(const std::vector<std::int16_t>& samples);
  std::vector<std::int16_t> (*decode)(const std::string& file);
  const char* kind = nullptr;  // --to's name, where the extension names another format
};

const std::uint8_t* Bytes(const std::string& file) {
  return reinterpret_cast<const std::uint8_t*>(file.data());
}

template <std::uint8_t (*Compress)(std::int16_t)>
std::string G711(const std::vector<std::int16_t>& samples) {
  std::string codes;
  for (std::int16_t s : samples) codes += static_cast<char>(Compress(s));
  return codes;
}

std::uint8_t ALawCode(std::int16_t s) { return ALawCompressSample(s); }
std::uint8_t ULawCode(std::int16_t s) { return ULawCompressSample(s); }

std::vector<std::int16_t> ALawBack(const std::string& file) {
  std::vector<std::int16_t> samples(file.size());
  ALawExpandBlock(Bytes(file), file.size(), samples.data());
  return samples;
}

std::vector<std::int16_t> ULawBack(const std::string& file) {
  std::vector<std::int16_t> samples(file.size());
  ULawExpandBlock(Bytes(file), file.size(), samples.data());
  return samples;
}

std::vector<std::int16_t> Pcm16Back(const std::string& file) {
  std::vector<std::int16_t> samples(file.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(Bytes(file)[2 * i] | Bytes(file)[2 * i + 1] << 8);
  return samples;
}

template <class Encoder>
std::string Encoded(const std::vector<std::int16_t>& samples) {
  std::string bytes(samples.size(), '\0');
  Encoder encoder;
  bytes.resize(encoder(samples.data(), static_cast<int>(samples.size()),
                       reinterpret_cast<std::uint8_t*>(bytes.data())));
  return bytes;
}

std::vector<std::int16_t> G722Back(const std::string& file) {
  std::vector<std::int16_t> samples(2 * file.size());
  G722DecoderState state;
  G722Decode(Bytes(file), file.size(), samples.data(), state);
  return samples;
}

std::vector<std::int16_t> VoxBack(const std::string& file) {
  std::vector<std::int16_t> samples(2 * file.size());
  VoxState state;
  VoxDecodeBlock(Bytes(file), file.size(), samples.data(), state);
  return samples;
}

// GSM 06.10 as the kernel's tests hold it against toast and sox: the last
// frame padded with silence; in WAV, behind its header, and RIFF's pad byte
// after odd data.
std::string GsmCodes(const std::vector<std::int16_t>& samples, bool wav49) {
  GsmStreamEncoder encoder(wav49);
  std::string codes(samples.size() + 2 * kGsmWavBlockBytes, '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(codes.data());
  std::size_t made = encoder(samples.data(), static_cast<int>(samples.size()), out);
  made += encoder.Flush(out + made);
  codes.resize(made);
  return codes;
}

std::string Gsm(const std::vector<std::int16_t>& samples) { return GsmCodes(samples, false); }

std::string GsmWav(const std::vector<std::int16_t>& samples) {
  const std::string blocks = GsmCodes(samples, true);
  std::uint8_t header[kMostWavHeaderSize];
  const std::uint32_t size = MakeWavHeader(header, Codec::Gsm, 8000, static_cast<std::uint32_t>(blocks.size()),
                                           static_cast<std::uint32_t>(samples.size()));
  return std::string(reinterpret_cast<const char*>(header), size) + blocks + std::string(blocks.size() % 2, '\0');
}

std::vector<std::int16_t> GsmBack(const std::string& file) {
  GsmDecoder decoder(false);
  std::vector<std::int16_t> samples(file.size() / kGsmFrameBytes * kGsmFrameSamples);
  decoder.Decode(Bytes(file), file.size() / kGsmFrameBytes, samples.data());
  return samples;
}

// Its blocks, as many samples as its fact chunk says.
std::vector<std::int16_t> GsmWavBack(const std::string& file) {
  GsmDecoder decoder(true);
  const std::size_t blocks = (file.size() - kMostWavHeaderSize) / kGsmWavBlockBytes;
  std::vector<std::int16_t> samples(blocks * kGsmWavBlockSamples);
  decoder.Decode(Bytes(file) + kMostWavHeaderSize, blocks, samples.data());
  const std::uint32_t stated = Bytes(file)[48] | Bytes(file)[49] << 8 | Bytes(file)[50] << 16;
  samples.resize(stated);
  return samples;
}

const Telephone kTelephones[] = {
    {"alaw", 8000, G711<ALawCode>, ALawBack},
    {"ulaw", 8000, G711<ULawCode>, ULawBack},
    {"g722", 16000, Encoded<G722StreamEncoder>, G722Back},
    {"vox", 8000, Encoded<VoxStreamEncoder>, VoxBack},
    {"vox", 6000, Encoded<VoxStreamEncoder>, VoxBack, "vox6"},
    {"gsm", 8000, Gsm, GsmBack},
    {"wav", 8000, GsmWav, GsmWavBack, "wav-gsm"},
    {"sln", 8000, Pcm16, Pcm16Back},
    {"sln12", 12000, Pcm16, Pcm16Back},
    {"sln16", 16000, Pcm16, Pcm16Back},
    {"sln24", 24000, Pcm16, Pcm16Back},
    {"sln32", 32000, Pcm16, Pcm16Back},
    {"sln44", 44100, Pcm16, Pcm16Back},
    {"sln48", 48000, Pcm16, Pcm16Back},
    {"sln96", 96000, Pcm16, Pcm16Back},
    {"sln192", 192000, Pcm16, Pcm16Back},
};

class TelephoneFormat : public testing::TestWithParam<Telephone> {};

// A mono 16-bit recording at the format's own rate reaches the encoder
// unchanged, and its file reads back into a WAV file at that rate.
TEST_P(TelephoneFormat, ARecordingAtItsRateEncodesExactlyAndReadsBack) {
  const Telephone& format = GetParam();
  const std::vector<std::int16_t> samples = Speech(format.rate / 4 + 3);
  ScratchDir dir;
  dir.Write("in.wav", WavFile(1, format.rate, samples));
  const std::string file = std::string(format.kind ? "out/in." : "in.") + format.extension;
  RunResult made = format.kind ? RunMsgwav({"-q", "--to", format.kind, "-d", "out", "in.wav"}, dir.path())
                               : RunMsgwav({"-q", "in.wav", file}, dir.path());
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string expected = format.encode(samples);
  EXPECT_EQ(dir.Read(file), expected);

  RunResult read = format.kind ? RunMsgwav({"-q", "--from", format.kind, "--to", "wav", file, "-o", "back.wav"}, dir.path())
                               : RunMsgwav({"-q", file, "back.wav"}, dir.path());
  ASSERT_EQ(read.status, 0) << read.err;
  const std::string back = dir.Read("back.wav");
  EXPECT_EQ(RateOf(back), format.rate);
  EXPECT_EQ(SamplesOf(back), format.decode(expected));
}

INSTANTIATE_TEST_SUITE_P(Formats, TelephoneFormat, testing::ValuesIn(kTelephones),
                         [](const testing::TestParamInfo<Telephone>& info) {
                           std::string name = info.param.kind ? info.param.kind : info.param.extension;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A GSM file that is not what it says gets the reason, and no output; a
// GSM WAV file gets it towards a device too.
TEST(TelephoneFormats, AMalformedGsmFileSaysWhatIsWrong) {
  const std::string good = GsmWav(Speech(1000));
  auto with = [&good](std::size_t at, std::uint16_t value) {
    std::string file = good;
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>(value >> 8);
    return file;
  };
  std::string badFrame = Gsm(Speech(1000));
  badFrame[3 * kGsmFrameBytes] = 0x2A;
  struct Case {
    const char* name;
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {"in.wav", with(32, 64), "this GSM 6.10 WAV file's blocks are 64 bytes, where GSM 6.10 in WAV packs two frames in 65"},
      {"in.wav", with(38, 160),
       "this GSM 6.10 WAV file's header says a block holds 160 samples, where a GSM 6.10 block holds 320"},
      {"in.wav", with(22, 2), "this GSM 6.10 WAV file has 2 channels, where such files have one"},
      {"in.wav", with(24, 16000), "this GSM 6.10 WAV file's rate is 16000 Hz, where GSM 06.10's is 8000 Hz"},
      {"in.wav", good.substr(0, kMostWavHeaderSize + 2 * kGsmWavBlockBytes + 30),
       "its last GSM 6.10 block is cut short: 30 of its 65 bytes"},
      {"in.gsm", badFrame, "the frame at 0.1 s is no GSM 06.10 frame: it does not begin with 0xD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ScratchDir dir;
    dir.Write(c.name, c.file);
    for (const char* output : {"back.wav", "in.tr"}) {
      if (std::string(output) == "in.tr" && std::string(c.name) == "in.gsm") continue;
      RunResult run = RunMsgwav({"-q", c.name, output}, dir.path());
      EXPECT_EQ(run.status, 1) << output;
      EXPECT_EQ(run.err, "msgwav: " + std::string(c.name) + ": " + c.reason + "\n") << output;
      EXPECT_FALSE(dir.Exists(output));
    }
  }
}

// A GSM, µ-law or A-law WAV file towards a message file is the engine's
// samples (libgsm's, as many as the fact chunk says; ITU-T's expansion),
// down the chain a WAV file of them takes: where a frame is loud, FFmpeg's
// GSM decoder wraps what libgsm saturates.
TEST(TelephoneFormats, ATelephoneWavFileConvertsAsTheWavFileItReadsBackInto) {
  std::vector<std::int16_t> quiet = Speech(4163);
  for (std::int16_t& s : quiet) s = static_cast<std::int16_t>(s / 16);
  struct Case {
    const char* signal;
    std::vector<std::int16_t> samples;
  };
  const Case cases[] = {{"loud", Speech(4163)}, {"quiet", quiet}};
  for (const char* kind : {"wav-gsm", "wav-ulaw", "wav-alaw"}) {
    for (const Case& c : cases) {
      ScratchDir dir;
      dir.Write("pcm.wav", WavFile(1, 8000, c.samples));
      ASSERT_EQ(RunMsgwav({"-q", "--to", kind, "-d", "coded", "pcm.wav"}, dir.path()).status, 0);
      ASSERT_EQ(RunMsgwav({"-q", "--from", kind, "coded/pcm.wav", "back.wav"}, dir.path()).status, 0);
      for (const char* extension : {"tr", "mb", "ulaw", "sln16"}) {
        for (bool normalize : {false, true}) {
          const std::string name = std::string(normalize ? "normalized." : "out.") + extension;
          SCOPED_TRACE(std::string(kind) + " " + c.signal + " " + name);
          std::vector<std::string> args = {"-q", "coded/pcm.wav", name};
          if (normalize) args.push_back("--normalize");
          RunResult run = RunMsgwav(args, dir.path());
          ASSERT_EQ(run.status, 0) << run.err;
          args[1] = "back.wav";
          args[2] = "expected." + name;
          ASSERT_EQ(RunMsgwav(args, dir.path()).status, 0);
          const std::string made = dir.Read(name);
          const std::string expected = dir.Read(args[2]);
          EXPECT_EQ(made.size(), expected.size());
          EXPECT_TRUE(made == expected);
        }
      }
    }
  }
}

// A G.711 WAV file reads back into the WAV file of its codes' samples at the
// rate it states, as many as its data holds and its fact chunk says,
// whatever chunks surround them; a layout that is no telephone system's is
// no G.711 WAV file.
TEST(TelephoneFormats, AG711WavFileReadsBackAtItsRate) {
  const ::Bytes list = [] {
    WavImage info;
    info.Raw({'I', 'N', 'F', 'O'}).Chunk("ISFT", {'t', 'e', 's', 't', 0});
    return info.bytes();
  }();
  struct Case {
    const char* name;
    std::uint16_t tag;
    std::uint32_t rate;
    std::uint32_t codes;
    std::optional<std::uint32_t> fact;
    bool pad = true;
    bool extraChunks = false;  // a chunk of its own before the data, and LIST after it
    const char* from = nullptr;
  };
  const Case cases[] = {
      {"mu-law odd", 7, 8000, 1001, 1001},
      {"A-law even", 6, 8000, 1000, 1000, true, false, "wav-alaw"},
      {"mu-law 16 kHz, no fact", 7, 16000, 1000, std::nullopt, true, false, "wav-ulaw"},
      {"A-law 16 kHz odd, no pad byte", 6, 16000, 1001, 1001, false},
      {"mu-law, fact short of the data", 7, 8000, 1001, 923},
      {"A-law, chunks around the data", 6, 8000, 1001, 1001, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::Bytes codes(c.codes);
    for (std::uint32_t i = 0; i < c.codes; ++i) codes[i] = static_cast<std::uint8_t>(i * 89 + i / 7);
    WavImage image;
    image.Riff().Format(c.tag, 1, c.rate, 1, 8, 18);
    if (c.fact) {
      ::Bytes count;
      PutU32(count, *c.fact);
      image.Chunk("fact", count);
    }
    if (c.extraChunks) image.Chunk("LIST", list).Chunk("junk", {1, 2, 3});
    image.Chunk("data", codes, c.pad);
    if (c.extraChunks) image.Chunk("LIST", list);
    std::vector<std::int16_t> samples(c.codes);
    (c.tag == 7 ? ULawExpandBlock : ALawExpandBlock)(codes.data(), codes.size(), samples.data());
    samples.resize(std::min(c.codes, c.fact.value_or(c.codes)));

    ScratchDir dir;
    dir.Write("in.wav", Text(image.bytes()));
    std::vector<std::string> args = {"-q", "in.wav", "back.wav"};
    if (c.from) args.insert(args.end(), {"--from", c.from});
    RunResult run = RunMsgwav(args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(dir.Read("back.wav") == WavFile(1, c.rate, samples));
  }

  struct Malformed {
    const char* name;
    ::Bytes file;
  };
  const ::Bytes codes(100, 0x55);
  ::Bytes cutHeader = WavImage().Riff().Format(6, 1, 8000, 1, 8).bytes();
  cutHeader.resize(30);
  const Malformed malformed[] = {
      {"stereo", WavImage().Riff().Format(7, 2, 8000, 2, 8).Chunk("data", codes).bytes()},
      {"16-bit", WavImage().Riff().Format(7, 1, 8000, 2, 16).Chunk("data", codes).bytes()},
      {"cut header", cutHeader},
  };
  for (const Malformed& m : malformed) {
    SCOPED_TRACE(m.name);
    ScratchDir dir;
    dir.Write("in.wav", Text(m.file));
    // Read as a recording it is a WAV file's to WAV, as before; named, it is refused.
    EXPECT_EQ(RunMsgwav({"-q", "in.wav", "back.wav"}, dir.path()).status, 2);
    EXPECT_EQ(RunMsgwav({"-q", "--from", "wav-ulaw", "in.wav", "back.wav"}, dir.path()).status, 1);
    EXPECT_FALSE(dir.Exists("back.wav"));
  }
}

// A chunk of a RIFF file: its body, empty where there is none.
std::string Chunk(const std::string& riff, const std::string& id) {
  for (std::size_t at = 12; at + 8 <= riff.size();) {
    const std::uint32_t size = static_cast<unsigned char>(riff[at + 4]) |
                               static_cast<unsigned char>(riff[at + 5]) << 8 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(riff[at + 6])) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(riff[at + 7])) << 24;
    if (riff.compare(at, 4, id) == 0) return riff.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return {};
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The WAV files that telephone systems take: the codes inside are the
// codec's own, and non-PCM files say how many samples they hold.
TEST(TelephoneFormats, TheirWavFilesHoldTheCodecsCodesWithTheChunksTheyNeed) {
  struct Case {
    const char* kind;
    const char* output;
    std::uint32_t rate;
    std::uint16_t tag;
    std::string (*encode)(const std::vector<std::int16_t>& samples);
  };
  const Case cases[] = {
      {"wav-ulaw", "out/in.wav", 8000, 7, G711<ULawCode>},
      {"wav-alaw", "out/in.wav", 8000, 6, G711<ALawCode>},
      {"wav-pcm", "out/in.wav", 8000, 1, Pcm16},
      {"wav16", "out/in.wav16", 16000, 1, Pcm16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<std::int16_t> samples = Speech(c.rate / 4 + 3);
    ScratchDir dir;
    dir.Write("in.wav", WavFile(1, c.rate, samples));
    RunResult run = RunMsgwav({"-q", "--to", c.kind, "-d", "out", "in.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string wav = dir.Read(c.output);
    const std::string fmt = Chunk(wav, "fmt ");
    ASSERT_GE(fmt.size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(fmt[0]) | static_cast<unsigned char>(fmt[1]) << 8, c.tag);
    EXPECT_EQ(U32(fmt, 4), c.rate);
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.size() % 2, 0u);  // 2003 codes of 8 bits, and RIFF's pad byte
    EXPECT_EQ(Chunk(wav, "data"), c.encode(samples));
    if (c.tag != 1) {
      EXPECT_EQ(U32(Chunk(wav, "fact"), 0), samples.size());
    }
  }
}

// Sun audio: µ-law behind its big-endian header, read back at the rate the
// header states; towards a device it is the recording it is.
TEST(TelephoneFormats, SunAudioHoldsMuLawBehindItsHeader) {
  const std::vector<std::int16_t> samples = Speech(4001);
  ScratchDir dir;
  dir.Write("in.wav", WavFile(1, 8000, samples));
  ASSERT_EQ(RunMsgwav({"-q", "in.wav", "in.au"}, dir.path()).status, 0);
  const std::string codes = G711<ULawCode>(samples);
  std::string header = ".snd";
  for (std::uint32_t field : {24u, 4001u, 1u, 8000u, 1u})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(field >> shift & 0xFF);
  EXPECT_EQ(dir.Read("in.au"), header + codes);

  ASSERT_EQ(RunMsgwav({"-q", "in.au", "back.wav"}, dir.path()).status, 0);
  EXPECT_EQ(RateOf(dir.Read("back.wav")), 8000u);
  EXPECT_EQ(SamplesOf(dir.Read("back.wav")), ULawBack(codes));

  RunResult device = RunMsgwav({"-q", "in.au", "in.mb"}, dir.path());
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_EQ(dir.Read("in.mb").size(), 4000u);  // the device's chain keeps all but the last
}

// Jobs converting at once through libsoxr, whose FFT tables every converter
// of the process shares, give each the bytes it gives alone.
TEST(TelephoneFormats, ConvertersAtOnceGiveTheBytesOfEachAlone) {
  ScratchDir dir;
  std::vector<std::string> inputs;
  for (const char* rate : {"11025", "16000", "22050", "32000", "44100", "48000", "96000", "192000"}) {
    const std::string name = std::string("r") + rate + ".wav";
    const auto hz = static_cast<std::uint32_t>(std::stoul(rate));
    dir.Write(name, WavFile(1, hz, Speech(hz / 3)));
    inputs.push_back(name);
  }
  std::vector<std::string> alone = {"-q", "-j", "1", "--to", "sln16", "-d", "alone"};
  std::vector<std::string> together = {"-q", "-j", "8", "--to", "sln16", "-d", "together"};
  alone.insert(alone.end(), inputs.begin(), inputs.end());
  together.insert(together.end(), inputs.begin(), inputs.end());
  ASSERT_EQ(RunMsgwav(alone, dir.path()).status, 0);
  ASSERT_EQ(RunMsgwav(together, dir.path()).status, 0);
  for (const std::string& input : inputs) {
    const std::string name = input.substr(0, input.size() - 4) + ".sln16";
    EXPECT_EQ(dir.Read("together/" + name), dir.Read("alone/" + name)) << name;
  }
}

// Another rate goes through the high-quality converter: a second of stereo
// at 44.1 kHz lasts a second at the format's rate.
TEST(TelephoneFormats, OtherRatesAreConvertedToTheFormatsOwn) {
  ScratchDir dir;
  std::vector<std::int16_t> stereo;
  for (std::int16_t s : Speech(44100)) stereo.insert(stereo.end(), {s, static_cast<std::int16_t>(s / 2)});
  dir.Write("memo.wav", WavFile(2, 44100, stereo));
  RunResult run = RunMsgwav({"-q", "--to", "sln16", "memo.wav"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("memo.sln16").size(), 2u * 16000);
  // Every name of a format's files; G.722 takes a byte a pair of 16 kHz samples.
  for (const char* name : {"memo.al", "memo.ul", "memo.mu", "memo.vox"}) {
    ASSERT_EQ(RunMsgwav({"-q", "memo.wav", name}, dir.path()).status, 0) << name;
    EXPECT_EQ(dir.Read(name).size(), std::string(name) == "memo.vox" ? 4000u : 8000u) << name;
  }
  ASSERT_EQ(RunMsgwav({"-q", "memo.wav", "memo.g722"}, dir.path()).status, 0);
  EXPECT_EQ(dir.Read("memo.g722").size(), 8000u);
}

// A system's files, named like --to's, each in the format its table row
// promises; a recording beyond its limits leaves nothing behind.
TEST(TelephoneFormats, EachSystemGetsTheFilesItTakesWithinItsLimits) {
  ScratchDir dir;
  dir.Write("greeting.wav", WavFile(1, 8000, Speech(8000)));
  for (const Preset& preset : kPresets) {
    SCOPED_TRACE(std::string(preset.name));
    const std::string out = "for-" + std::string(preset.name);
    RunResult run =
        RunMsgwav({"-q", "--for", std::string(preset.name), "-d", out, "greeting.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (int i = 0; i < preset.formatCount; ++i) {
      const FormatInfo& format = Info(preset.formats[i]);
      std::string name = out + "/";
      if (preset.perRateFolders) name += std::to_string(format.writtenRate) + "/";
      name += "greeting." + std::string(format.extension);
      const std::string file = dir.Read(name);
      SCOPED_TRACE(name);
      if (format.container == Container::Wav) {
        EXPECT_EQ(U32(Chunk(file, "fmt "), 4), format.writtenRate);
        EXPECT_EQ(Chunk(file, "data").size(), BytesPerSecond(format));  // a second
      } else {
        EXPECT_EQ(file.size(), BytesPerSecond(format));
      }
    }
  }

  dir.Write("long.wav", WavFile(1, 8000, std::vector<std::int16_t>(8000 * 91, 300)));
  RunResult refused = RunMsgwav({"-q", "--for", "ip-office", "-d", "ipo", "long.wav"}, dir.path());
  EXPECT_EQ(refused.status, 1);
#ifdef _WIN32
  const std::string output = "ipo\\long.wav";
#else
  const std::string output = "ipo/long.wav";
#endif
  EXPECT_EQ(refused.err,
            "msgwav: " + output +
                ": Avaya IP Office takes recordings of up to 90 s, and this one lasts 91.0 s; not written\n");
  EXPECT_TRUE(dir.List("ipo").empty());
}

// --level brings the active speech level to the one asked, or as near as
// clips nothing, and says so even with -q.
TEST(TelephoneFormats, LevelSetsTheActiveSpeechLevelWithoutClipping) {
  ScratchDir dir;
  std::vector<std::int16_t> quiet;  // a tone at -40 dBov, pausing
  for (int i = 0; i < 8000 * 4; ++i)
    quiet.push_back(static_cast<std::int16_t>((i / 8000) % 2 ? 0 : 463 * std::sin(i * 0.7853981633974483)));
  dir.Write("quiet.wav", WavFile(1, 8000, quiet));
  RunResult run = RunMsgwav({"-q", "--level", "-26", "quiet.wav", "quiet.sln"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::int16_t> made = Pcm16Back(dir.Read("quiet.sln"));
  std::vector<double> values(made.begin(), made.end());
  std::vector<std::int16_t> unused(values.size());
  SpeechLevelMeter meter(8000);
  meter(values.data(), static_cast<int>(values.size()), unused.data());
  EXPECT_NEAR(meter.ActiveLevel(), -26, 1.0);  // each measure within P.56's half decibel

  // Clicks at full scale in a quiet tone: -3 dBov would clip them.
  std::vector<std::int16_t> clicks = quiet;
  for (std::size_t i = 100; i < clicks.size(); i += 4000) clicks[i] = 30000;
  dir.Write("clicks.wav", WavFile(1, 8000, clicks));
  RunResult lowered = RunMsgwav({"-q", "--level", "-3", "clicks.wav", "clicks.sln"}, dir.path());
  ASSERT_EQ(lowered.status, 0) << lowered.err;
  EXPECT_EQ(lowered.err.rfind("msgwav: clicks.sln: the speech level is ", 0), 0u) << lowered.err;
  EXPECT_NE(lowered.err.find("below the one asked, so that nothing clips"), std::string::npos);
  int loudest = 0;
  for (std::int16_t s : Pcm16Back(dir.Read("clicks.sln"))) loudest = std::max(loudest, std::abs(int{s}));
  EXPECT_GE(loudest, 32700);
  EXPECT_LE(loudest, 32767);

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--level", "abc", "quiet.wav", "x.sln"},
           {"--level", "5", "quiet.wav", "x.sln"},
           {"--level", "-26", "--normalize", "quiet.wav", "x.sln"},
           {"--level", "-26", "quiet.sln", "x.wav"},
       }) {
    RunResult refused = RunMsgwav(args, dir.path());
    EXPECT_EQ(refused.status, 2) << args[1];
  }
}

}  // namespace
