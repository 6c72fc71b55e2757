// The decoder source against the WAV source: files that hold exactly a
// 16-bit (or 8-bit) WAV file's samples in another format give exactly its
// values. The files are made from generated samples with the sox and ffmpeg
// programs at test time; where neither writes a layout, the test edits a
// file one wrote, and the case says so in its name.
#include "decoder_source.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "callback_stream.h"
#include "scratch_dir.h"
#include "sentences.h"
#include "wav_frames.h"
#include "wav_reader.h"

namespace {

// What the command line would say of the source's failure, in English.
std::string Reason(const DecoderSource& source) { return Say(Language::English, source.Failure()); }


namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// Runs a shell command; false, with its output in `log`, when it fails.
bool Shell(const std::string& command, std::string& log) {
  log.clear();
  // popen captures only standard output, so the exec in front sends the error output of every
  // command that follows into the same pipe; the log then holds a program's complaints too.
  std::FILE* pipe = popen(("exec 2>&1; " + command).c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) log.append(buffer, got);
  // pclose gives the shell's exit status, which for a pipeline is that of its last command. The
  // loop above has read to the end by now, so the command is never stuck on a full pipe.
  return pclose(pipe) == 0;
}

// A failed assertion leaves only this function: the caller carries on, with the test already
// marked as failed. It also has to be a void function for ASSERT_TRUE to compile.
void RunShell(const std::string& command) {
  std::string log;
  ASSERT_TRUE(Shell(command, log)) << command << "\n" << log;
}

// The fixtures' inputs are made by the ffmpeg and sox programs; whether they
// are here is asked once.
template <class Base>
class NeedsTools : public Base {
 protected:
  void SetUp() override {
    // A static of a class template's method exists once per Base, so the programs are started once
    // for each fixture base in a run, not once per test.
    static const bool available = [] {
      std::string log;
      return Shell("ffmpeg -version && sox --version", log);
    }();
    if (!available) GTEST_SKIP() << "needs the ffmpeg and sox programs";
  }
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. Quiet depends on this: its replacement itself
  // begins with "ffmpeg ", and looking there again would never end. `from` must not be empty, as
  // an empty string is found everywhere.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Replaces every "{key}" in `text`.
std::string Fill(const std::string& text, const std::string& key, const std::string& value) {
  return Replace(text, "{" + key + "}", value);
}

// ffmpeg quiet, never asking, always replacing.
std::string Quiet(const std::string& command) {
  return Replace(command, "ffmpeg ", "ffmpeg -nostdin -v error -y ");
}

// Single quotes keep the shell from splitting or expanding the path; the path must hold no single
// quote of its own.
std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  return quoted += '\'';
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, and a
  // command started next finds all the bytes in the file.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Pseudo-random numbers, the same on every run.
struct Noise {
  std::uint32_t state = 12345;
  // Unsigned arithmetic wraps at 32 bits by definition, which keeps the sequence the same on every
  // platform. Callers take the upper bits, since the low bits of such a generator repeat after few
  // steps.
  std::uint32_t Next() { return state = state * 1664525u + 1013904223u; }
};

// `frames` counts instants, not samples: 3000 frames of 2 channels are 6000 interleaved samples.
struct Original {
  std::uint32_t rate;
  int channels;
  int bits;  // 8 (unsigned) or 16
  int frames;
};

void PrintTo(const Original& o, std::ostream* os) {
  *os << o.rate << " Hz, " << o.channels << " ch, " << o.bits << " bits, " << o.frames << " frames";
}

// A loud sweep with noise, clipped at full scale, interleaved; every
// channel different.
std::vector<int> Sweep(const Original& o) {
  std::vector<int> samples;
  Noise noise;
  double phase = 0;
  // Samples are signed for both widths, -128 to 127 or -32768 to 32767; MakeWav shifts the 8-bit
  // ones to unsigned when it writes them.
  const double full = o.bits == 8 ? 128 : 32768;
  for (int i = 0; i < o.frames; ++i) {
    // The phase is summed step by step, so it stays continuous while the frequency climbs from 100
    // Hz to just under 3100 Hz.
    phase += 2 * std::numbers::pi * (100 + 3000.0 * i / o.frames) / o.rate;
    for (int c = 0; c < o.channels; ++c) {
      // The noise takes the top 12 bits, 0 to 4095, which become 0 to 0.25 and, less 0.125, lie
      // around zero. With the sine's 1.1 the value passes full scale at the peaks, so the clamp
      // below really clips. The channels differ by one radian of phase each and by their own
      // noise.
      const double value = full * (1.1 * std::sin(phase + c) + (noise.Next() >> 20) / 16384.0 - 0.125);
      samples.push_back(
          static_cast<int>(std::clamp(std::lround(value), std::lround(-full), std::lround(full - 1))));
    }
  }
  return samples;
}

// A WAV file of the samples, made by sox from raw bytes.
fs::path MakeWav(const ScratchDir& dir, const Original& o, const std::vector<int>& samples,
                 const std::string& name) {
  Bytes raw;
  for (int s : samples) {
    if (o.bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: -128 becomes 0, and 127 becomes 255.
      raw.push_back(static_cast<char>(s + 128));
    } else {
      // Low byte first, as the -L given to sox says: -2 is written as FE FF.
      raw.push_back(static_cast<char>(s & 0xFF));
      raw.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
  }
  WriteBytes(dir / (name + ".raw"), raw);
  const fs::path wav = dir / (name + ".wav");
  // Raw bytes have no header, so sox must be told the rate, the channels and the coding; they have
  // to agree with the loop above.
  RunShell("sox -t raw -L -r " + std::to_string(o.rate) + " -c " + std::to_string(o.channels) +
           (o.bits == 8 ? " -e unsigned -b 8 " : " -e signed -b 16 ") + Quoted(dir / (name + ".raw")) + " " +
           Quoted(wav));
  return wav;
}

// What the standard path's source makes of each frame, from the samples themselves.
std::vector<double> StandardMix(const Original& o, const std::vector<int>& samples) {
  // 8-bit samples are raised to the 16-bit range, 127 to 32512. Stereo is the plain sum of both
  // channels, not their mean: 100 and -30 give 70. This mix holds for one or two channels only;
  // MoreChannels works out its own.
  const int scale = o.bits == 8 ? 256 : 1;
  std::vector<double> values;
  for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(o.channels)) {
    values.push_back(samples[i] * scale + (o.channels == 2 ? samples[i + 1] * scale : 0));
  }
  return values;
}

// Owns the stream, which is null if the file could not be opened. Declare it before the source
// that reads from it, so that it is closed after the source is gone; copying is ruled out because
// two owners would close it twice.
struct File {
  explicit File(const fs::path& path) : stream(std::fopen(path.c_str(), "rb")) {}
  ~File() {
    if (stream) std::fclose(stream);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* stream;
};

// Every value a source hands out, checking that only the last block is short.
template <class Source>
std::vector<double> ReadAll(Source& source) {
  std::vector<double> all;
  std::vector<typename Source::Value> block(kBlockFrames);
  bool ended = false;
  // Read fills up to one block and returns its count, with 0 for the end. A stream of exactly
  // whole blocks has no short block at all and ends on the 0 alone.
  while (int count = source.Read(block.data())) {
    EXPECT_FALSE(ended) << "a short block before the end";
    EXPECT_LE(count, kBlockFrames);
    ended = count < kBlockFrames;
    all.insert(all.end(), block.begin(), block.begin() + count);
  }
  return all;
}

// The reference for the other formats: the values the standard path hands out for the same sound,
// with its header and its end both checked.
std::vector<double> WavSourceValues(const fs::path& wav) {
  File file(wav);
  WavFormat format;
  std::uint32_t frames = 0;
  EXPECT_EQ(ReadWavHeader(file.stream, format, frames), convOk);
  auto source = std::make_unique<WavFrameSource<double>>(file.stream, format, frames);
  std::vector<double> values = ReadAll(*source);
  EXPECT_EQ(source->Result(), convOk);
  return values;
}

// The standard reader refuses the file, or reads another number of frames.
bool StandardReaderMisses(const fs::path& path, std::size_t frames) {
  File file(path);
  WavFormat format;
  std::uint32_t count = 0;
  return ReadWavHeader(file.stream, format, count) != convOk || count != frames;
}

::testing::AssertionResult SameValues(const std::vector<double>& actual,
                                      const std::vector<double>& expected) {
  // The sizes are compared first, so the loop can index both vectors; it then reports the first
  // frame that differs.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // An exact comparison of doubles, without a tolerance: a decoder that is off by one unit in a
    // single sample must fail.
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "frame " << i << ": " << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// --- Exact formats: the WAV source's values, to the bit ----------------------

// A command that writes the original {in} again as {out}, exactly.
struct Remake {
  // The name becomes part of the test's name, so it must be letters and digits only and unique in
  // the table. RemakeCommand fills the braces in the command.
  const char* name;
  const char* extension;
  const char* command;
};

void PrintTo(const Remake& r, std::ostream* os) { *os << r.name; }

// Piping through cat gives the writer an output it cannot seek in, so it cannot go back and
// complete the sizes in the header. The edited case clears the data chunk's size, which stands at
// byte 40 of a plain header: 12 bytes of RIFF, 24 of the format chunk, 4 of the name "data".
// There, conv=notrunc keeps dd from cutting off the rest of the file.
const Remake kExactRemakes[] = {
    {"Flac", "flac", "ffmpeg -i {in} {out}"},
    {"Flac24Bit", "flac", "ffmpeg -i {in} -c:a flac -sample_fmt s32 {out}"},
    {"Aiff", "aiff", "sox {in} {out}"},
    {"Wav24Bit", "wav", "sox {in} -b 24 {out}"},
    {"Wav32Bit", "wav", "ffmpeg -i {in} -c:a pcm_s32le {out}"},
    {"WavFloat", "wav", "ffmpeg -i {in} -c:a pcm_f32le {out}"},
    {"WavDouble", "wav", "ffmpeg -i {in} -c:a pcm_f64le {out}"},
    // A channel layout other than plain mono or stereo makes ffmpeg write WAVE_FORMAT_EXTENSIBLE.
    {"WavExtensible", "wav", "ffmpeg -i {in} -af aformat=channel_layouts={layout} {out}"},
    // Into a pipe ffmpeg leaves the sizes at 0xFFFFFFFF, sox at about 2 GB.
    {"WavFfmpegPiped", "wav", "ffmpeg -i {in} -f wav - | cat > {out}"},
    {"WavSoxPiped", "wav", "sox {in} -t raw - | sox -t raw {raw} - -t wav - | cat > {out}"},
    {"WavDataSizeZeroEdited", "wav",
     "cp {in} {out} && printf '\\0\\0\\0\\0' | dd of={out} bs=1 seek=40 conv=notrunc"},
    {"AppleLossless", "m4a", "ffmpeg -i {in} -c:a alac {out}"},
    {"WavPackFloat", "wv", "ffmpeg -i {in} -c:a wavpack -sample_fmt fltp {out}"},
};

// Each of these is combined with each remake, so 5 originals and 13 remakes make 65 tests; one
// more line here adds 13.
const Original kOriginals[] = {
    {8000, 1, 16, 3000},  {8000, 2, 16, 3000},
    {44100, 1, 16, 5000}, {44100, 2, 16, 20000},  // more than one block
    {8000, 2, 8, 3000},
};

std::string RemakeCommand(const Remake& remake, const Original& o, const fs::path& in, const fs::path& out) {
  std::string command = Fill(Fill(remake.command, "in", Quoted(in)), "out", Quoted(out));
  // BC is a single channel and DL+DR a pair, so the layout is unusual while the channel count
  // stays that of the original.
  command = Fill(command, "layout", o.channels == 1 ? "BC" : "DL+DR");
  // The same description as in MakeWav, needed again because the piped sox case passes through raw
  // data, which loses the header.
  command = Fill(command, "raw",
                 "-L -r " + std::to_string(o.rate) + " -c " + std::to_string(o.channels) +
                     (o.bits == 8 ? " -e unsigned -b 8" : " -e signed -b 16"));
  // Comes last, so that the ffmpeg calls of the filled-in template get the quiet options as well.
  return Quiet(command);
}

class ExactFormats : public NeedsTools<::testing::TestWithParam<std::tuple<Original, Remake>>> {};

TEST_P(ExactFormats, GiveTheValuesOfTheWavFile) {
  const auto& [original, remake] = GetParam();
  ScratchDir dir;
  const std::vector<int> samples = Sweep(original);
  const fs::path wav = MakeWav(dir, original, samples, "original");
  const std::vector<double> expected = WavSourceValues(wav);
  // Checks the reference before it is used: if sox had altered the samples, a later difference
  // would say nothing about the decoder.
  ASSERT_TRUE(SameValues(expected, StandardMix(original, samples))) << "sox changed the samples";

  const fs::path other = dir / (std::string("remade.") + remake.extension);
  RunShell(RemakeCommand(remake, original, wav, other));
  // Keeps the table honest: a file the standard reader already gets right in length would not need
  // the decoder source.
  EXPECT_TRUE(StandardReaderMisses(other, expected.size())) << "not a case for the decoder";

  File file(other);
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  EXPECT_EQ(source.Rate(), original.rate);
  EXPECT_EQ(source.Channels(), original.channels);
  // The reading has to come before the checks of the counts, since FrameCount may be an estimate
  // and FramesRead is still 0 until the stream has been read.
  EXPECT_TRUE(SameValues(ReadAll(source), expected));
  EXPECT_EQ(source.Result(), convOk) << Reason(source);
  EXPECT_EQ(Reason(source), "");
  EXPECT_TRUE(source.CountIsExact());
  EXPECT_EQ(source.FrameCount(), expected.size());
  EXPECT_EQ(source.FramesRead(), expected.size());
  EXPECT_EQ(source.Unread(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Remakes, ExactFormats,
                         ::testing::Combine(::testing::ValuesIn(kOriginals),
                                            ::testing::ValuesIn(kExactRemakes)),
                         [](const auto& info) {
                           // Gives names such as Flac_8000Hz_1ch_16bit; GoogleTest takes only
                           // letters, digits and underscores, and each name once.
                           const Original& o = std::get<0>(info.param);
                           return std::string(std::get<1>(info.param).name) + "_" + std::to_string(o.rate) +
                                  "Hz_" + std::to_string(o.channels) + "ch_" + std::to_string(o.bits) + "bit";
                         });

// --- More than two channels ---------------------------------------------------

class MoreChannels : public NeedsTools<::testing::TestWithParam<int>> {};

// The rule keeps any channel count at the level of a stereo sum: six channels of 300 add up to
// 1800, times 2 over 6 is 600, just as 300 + 300 is in stereo.
TEST_P(MoreChannels, MixToTheirSumTimesTwoOverTheirCount) {
  const Original o{16000, GetParam(), 16, 4000};
  ScratchDir dir;
  const std::vector<int> samples = Sweep(o);
  File file(MakeWav(dir, o, samples, "many"));
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  EXPECT_EQ(source.Channels(), o.channels);

  std::vector<double> expected;
  for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(o.channels)) {
    double sum = 0;
    for (int c = 0; c < o.channels; ++c) sum += samples[i + static_cast<std::size_t>(c)];
    // The doubled sum is a whole number a double holds exactly, so the division is the only step
    // that rounds. That matters with 3 or 6 channels, where the quotient is often a fraction and
    // is still compared exactly.
    expected.push_back(sum * 2 / o.channels);
  }
  EXPECT_TRUE(SameValues(ReadAll(source), expected));
  EXPECT_EQ(source.Result(), convOk) << Reason(source);
}

TEST_P(MoreChannels, WithOneVoiceOnEveryChannelAreAsLoudAsStereo) {
  const Original mono{16000, 1, 16, 4000};
  const std::vector<int> voice = Sweep(mono);
  auto onEvery = [&](int channels) {
    std::vector<int> samples;
    // Inserts each sample once per channel, which is the interleaved order MakeWav expects: voice
    // 5, 7 on three channels is 5, 5, 5, 7, 7, 7.
    for (int s : voice) samples.insert(samples.end(), static_cast<std::size_t>(channels), s);
    return samples;
  };
  ScratchDir dir;
  const fs::path stereo = MakeWav(dir, {16000, 2, 16, 4000}, onEvery(2), "stereo");
  File file(MakeWav(dir, {16000, GetParam(), 16, 4000}, onEvery(GetParam()), "many"));
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  // With the same sample v on n channels the mix is v * n * 2 / n, which is 2v, and the standard
  // path's stereo sum v + v is the same number.
  EXPECT_TRUE(SameValues(ReadAll(source), WavSourceValues(stereo)));
}

INSTANTIATE_TEST_SUITE_P(Counts, MoreChannels, ::testing::Values(3, 4, 6, 8),
                         [](const auto& info) { return std::to_string(info.param) + "ch"; });

// --- Lossy formats and sound tracks -----------------------------------------

struct Lossy {
  const char* name;
  const char* extension;
  const char* command;  // from a 2-second 44.1 kHz stereo tone {in}
  // The rate the source must report, which need not be the tone's: Opus is decoded at 48 kHz
  // whatever went in, and the AMR command itself resamples to 8000 Hz.
  std::uint32_t rate;
};

void PrintTo(const Lossy& l, std::ostream* os) { *os << l.name; }

// The test picture of the video cases has no end of its own; -shortest stops the file when the
// 2-second tone does.
const Lossy kLossy[] = {
    {"Mp3", "mp3", "ffmpeg -i {in} -c:a libmp3lame {out}", 44100},
    {"OggVorbis", "ogg", "ffmpeg -i {in} -c:a libvorbis {out}", 44100},
    {"Opus", "opus", "ffmpeg -i {in} -c:a libopus {out}", 48000},
    {"M4aAac", "m4a", "ffmpeg -i {in} -c:a aac {out}", 44100},
    {"AmrNb", "amr", "sox {in} -r 8000 -c 1 -t amr-nb {out}", 8000},
    {"Mp4Video", "mp4",
     "ffmpeg -f lavfi -i testsrc=size=64x48:rate=10 -i {in} -shortest -c:v mpeg4 -c:a aac {out}", 44100},
    {"MkvVideo", "mkv",
     "ffmpeg -f lavfi -i testsrc=size=64x48:rate=10 -i {in} -shortest -c:v mpeg4 -c:a libopus {out}", 48000},
};

class LossyFormats : public NeedsTools<::testing::TestWithParam<Lossy>> {};

TEST_P(LossyFormats, OpenAtTheirRateAndDecodeToTheEnd) {
  const Lossy& lossy = GetParam();
  ScratchDir dir;
  const fs::path tone = dir / "tone.wav";
  const fs::path out = dir / (std::string("lossy.") + lossy.extension);
  // Two channels that differ, a sweep on the left and a steady 440 Hz on the right, both at half
  // of full scale so that their coding does not clip.
  RunShell("sox -n -r 44100 -c 2 -b 16 " + Quoted(tone) + " synth 2 sine 300-3000 sine 440 vol 0.5");
  RunShell(Quiet(Fill(Fill(lossy.command, "in", Quoted(tone)), "out", Quoted(out))));

  File file(out);
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  EXPECT_EQ(source.Rate(), lossy.rate);
  // A video's container may last to its next picture.
  EXPECT_NEAR(source.FrameCount(), 2.0 * lossy.rate, 0.15 * lossy.rate) << "estimate";
  const std::vector<double> values = ReadAll(source);
  EXPECT_EQ(source.Result(), convOk) << Reason(source);
  // Closer than the estimate before reading: at 44100 Hz 88200 frames are expected, now give or
  // take 4410 instead of 13230. Lossy coders may add priming and padding, so equality is not asked
  // for here; GaplessFormats does that.
  EXPECT_NEAR(static_cast<double>(values.size()), 2.0 * lossy.rate, 0.05 * lossy.rate);
  EXPECT_EQ(source.FrameCount(), values.size());
  ASSERT_FALSE(values.empty());
  // At half volume a channel peaks near 16384, so 4000 leaves room for what the coding changes and
  // still catches silence.
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 4000) << "no sound";
}

INSTANTIATE_TEST_SUITE_P(Formats, LossyFormats, ::testing::ValuesIn(kLossy),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Lengths to the sample ----------------------------------------------------

// A lossy recording that says where its sound starts and ends lasts as long as
// what was encoded: the encoder's priming and the padding of its last frame
// are cut, as browsers cut them.
struct Gapless {
  const char* name;
  const char* extension;
  const char* command;
  std::uint32_t rate;
  int frames;
  // Applied to the encoded file before it is opened; null where ffmpeg's file is used as it is.
  void (*edit)(const fs::path& file, int frames);
};

void PrintTo(const Gapless& g, std::ostream* os) { *os << g.name; }

std::uint32_t BigU32(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast to unsigned char matters where char is signed: a byte such as 0xA9 would otherwise
  // extend its sign over the bytes already gathered. 00 00 04 00 gives 1024.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

void PutBigU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (24 - 8 * i));
}

// An MP4 box is its size, a type of four characters and the body, and the size counts its own 8
// bytes: a body of 12 gives a box of 20.
std::string Box(const char* type, const std::string& body) {
  Bytes size(4);
  PutBigU32(size, 0, static_cast<std::uint32_t>(8 + body.size()));
  return std::string(size.begin(), size.end()) + type + body;
}

// Makes ffmpeg's M4A without an edit list look like iTunes's own: its last
// packet a whole frame, the track's length counting it, and iTunes's gapless
// data where the title was, in as many bytes. ffmpeg writes the header last.
void LikeItunes(const fs::path& file, int frames) {
  Bytes bytes = ReadBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  // Searched from the end, because the audio data in front of the header could hold the same four
  // letters by chance.
  const std::size_t moov = text.rfind("moov");
  const std::size_t stts = text.find("stts", moov);
  // Positions count from the type's first letter: 4 bytes of type and 4 of version and flags come
  // before the number of entries. The entries start at 12, each a packet count and then the
  // duration of such a packet.
  const std::uint32_t entries = BigU32(bytes, stts + 8);
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t entry = stts + 12 + 8 * i;
    if (i + 1 == entries) PutBigU32(bytes, entry + 4, 1024);
    total += BigU32(bytes, entry) * BigU32(bytes, entry + 4);
  }
  // In a version 0 mdhd box the duration stands 20 bytes after the start of the type, behind the
  // version, two times and the timescale. It must agree with the packet durations just summed.
  PutBigU32(bytes, text.find("mdhd", moov) + 20, total);

  // A box begins with its size, 4 bytes before the type that was found.
  const std::size_t title = text.find("\xa9nam", moov) - 4;
  const std::uint32_t size = BigU32(bytes, title);
  // The fields are the priming, the padding and the true length, in hexadecimal. Padding is what
  // remains of the total: with 17408 in all and 16007 frames it is 17408 - 1024 - 16007 = 377.
  char counts[64];
  std::snprintf(counts, sizeof counts, " 00000000 %08X %08X %016X", 1024u,
                total - 1024u - static_cast<unsigned>(frames), static_cast<unsigned>(frames));
  const std::string flags(4, '\0');
  const auto gapless = [&](std::size_t spaces) {
    // The length 8 is given because the literal contains zero bytes, at the first of which a plain
    // conversion would stop.
    const std::string data = std::string("\0\0\0\1\0\0\0\0", 8) + counts + std::string(spaces, ' ');
    return Box("----",
               Box("mean", flags + "com.apple.iTunes") + Box("name", flags + "iTunSMPB") + Box("data", data));
  };
  // Measured first without padding. The title must be at least as long, or the subtraction below
  // would wrap around; the difference is then made up with spaces, so the new box fills exactly
  // the title's place and no enclosing size or later offset has to change.
  ASSERT_LE(gapless(0).size(), size);
  const std::string atom = gapless(size - gapless(0).size());
  std::copy(atom.begin(), atom.end(), bytes.begin() + static_cast<std::ptrdiff_t>(title));
  WriteBytes(file, bytes);
}

// An edit list in milliseconds can state the first two lengths exactly, as both are one second.
// 22057 samples at 22050 Hz are not a whole number of milliseconds, so that case sets the
// timescale to the rate.
const Gapless kGapless[] = {
    // ffmpeg writes MP4's edit list in milliseconds unless told its rate.
    {"M4aAac44100Hz", "m4a", "ffmpeg -i {in} -c:a aac {out}", 44100, 44100, nullptr},
    {"M4aAac8000Hz", "m4a", "ffmpeg -i {in} -c:a aac {out}", 8000, 8000, nullptr},
    {"M4aAacEditListInSamples", "m4a", "ffmpeg -i {in} -c:a aac -movie_timescale 22050 {out}", 22050, 22057,
     nullptr},
    {"M4aAacItunesGaplessEdited", "m4a",
     "ffmpeg -i {in} -c:a aac -use_editlist 0 -metadata title={title} {out}", 16000, 16007, LikeItunes},
    {"Mp3Lame44100Hz", "mp3", "ffmpeg -i {in} -c:a libmp3lame {out}", 44100, 44107, nullptr},
    {"Mp3Lame8000Hz", "mp3", "ffmpeg -i {in} -c:a libmp3lame {out}", 8000, 8007, nullptr},
};

// The shift of `decoded` against `original` at which they match best.
int BestLag(const std::vector<double>& decoded, const std::vector<double>& original, int maxLag) {
  int best = 0;
  double bestSum = -1;
  // Leaves maxLag samples out at each end, so i + lag is never negative. The end of `decoded` is
  // tested separately in the loop, because it may be shorter than the original.
  const int from = maxLag, to = static_cast<int>(original.size()) - maxLag;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double sum = 0;
    for (int i = from; i < to && i + lag < static_cast<int>(decoded.size()); ++i) {
      sum += original[static_cast<std::size_t>(i)] * decoded[static_cast<std::size_t>(i + lag)];
    }
    // Equal sums keep the earlier lag. With nothing decoded every sum is 0, the first one beats -1
    // and the result is -maxLag, so an empty recording does not pass as aligned. A positive lag
    // means the decoded sound comes late.
    if (sum > bestSum) {
      bestSum = sum;
      best = lag;
    }
  }
  return best;
}

class GaplessFormats : public NeedsTools<::testing::TestWithParam<Gapless>> {};

// The right length alone could come from cutting the wrong end, so the sound is also lined up with
// the samples. The search goes 1200 samples each way, beyond AAC's usual 1024 of priming, so a
// start left uncut by that much shows up as the lag.
TEST_P(GaplessFormats, LastAsLongAsWhatWasEncoded) {
  const Gapless& g = GetParam();
  const Original o{g.rate, 1, 16, g.frames};
  ScratchDir dir;
  const std::vector<int> samples = Sweep(o);
  const fs::path out = dir / (std::string("lossy.") + g.extension);
  const std::string command =
      Fill(Fill(g.command, "in", Quoted(MakeWav(dir, o, samples, "original"))), "out", Quoted(out));
  // The long title is the room LikeItunes later writes into; commands without {title} pass through
  // unchanged.
  RunShell(Quiet(Fill(command, "title", std::string(120, 't'))));
  if (g.edit) g.edit(out, g.frames);

  File file(out);
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  const std::vector<double> values = ReadAll(source);
  EXPECT_EQ(source.Result(), convOk) << Reason(source);
  EXPECT_EQ(values.size(), static_cast<std::size_t>(g.frames));
  EXPECT_EQ(source.FrameCount(), static_cast<std::uint32_t>(g.frames));
  // Cut at the end, not at the start.
  EXPECT_EQ(BestLag(values, StandardMix(o, samples), 1200), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, GaplessFormats, ::testing::ValuesIn(kGapless),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Damaged and unreadable files --------------------------------------------

// Writes the bad file into `dir` and returns its path.
using MakeBad = fs::path (*)(const ScratchDir& dir);

// An encoded 2-second tone.
fs::path Encoded(const ScratchDir& dir, const std::string& extension) {
  // The extension alone makes ffmpeg choose the container and the codec.
  const fs::path tone = dir / "tone.wav";
  const fs::path out = dir / ("tone." + extension);
  RunShell("sox -n -r 44100 -c 2 -b 16 " + Quoted(tone) + " synth 2 sine 300-3000 vol 0.5");
  RunShell(Quiet("ffmpeg -i " + Quoted(tone) + " " + Quoted(out)));
  return out;
}

// Cuts the file in place and returns the same path, so it can be wrapped around Encoded in the
// table.
fs::path FirstHalf(const fs::path& path) {
  Bytes bytes = ReadBytes(path);
  bytes.resize(bytes.size() / 2);
  WriteBytes(path, bytes);
  return path;
}

fs::path WithBytes(const ScratchDir& dir, const Bytes& bytes) {
  WriteBytes(dir / "bad", bytes);
  return dir / "bad";
}

struct Bad {
  const char* name;
  MakeBad make;
  bool opens;  // damage found only while reading
  ConvResult result;
  const char* reason;  // a pattern for all of it
};

void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

// Where the header stands decides when a cut file fails. ffmpeg puts an M4A's at the end, so half
// a file has none and does not open, while half an MP3 or FLAC opens and fails on the way.
const Bad kBad[] = {
    {"Empty", [](const ScratchDir& dir) -> fs::path { return WithBytes(dir, {}); }, false, convNotWav, "the file is empty"},
    {"Text",
     [](const ScratchDir& dir) -> fs::path {
       const std::string text = "Greetings for the answering machine\nNumber two\n";
       return WithBytes(dir, Bytes(text.begin(), text.end()));
     },
     false, convNotWav, "not an audio file FFmpeg can read"},
    {"RandomBytes",
     [](const ScratchDir& dir) -> fs::path {
       Bytes bytes(8192);
       Noise noise;
       for (char& b : bytes) b = static_cast<char>(noise.Next() >> 24);
       return WithBytes(dir, bytes);
     },
     false, convNotWav, "not an audio file FFmpeg can read"},
    {"VideoWithoutAudio",
     [](const ScratchDir& dir) -> fs::path {
       RunShell(
           Quiet("ffmpeg -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v mpeg4 " + Quoted(dir / "v.mp4")));
       return dir / "v.mp4";
     },
     false, convNotWav, "holds no audio stream"},
    {"TruncatedM4a", [](const ScratchDir& dir) -> fs::path { return FirstHalf(Encoded(dir, "m4a")); }, false, convDamaged,
     "it looks like QuickTime / MOV, but its header cannot be read: Invalid data found when processing "
     "input"},
    {"TooManyChannels",
     [](const ScratchDir& dir) -> fs::path {
       // One channel more than the 64 that are read.
       RunShell("sox -n -r 8000 -c 65 -b 16 " + Quoted(dir / "c.wav") + " synth 0.1 sine 440");
       return dir / "c.wav";
     },
     false, convDamaged, "its audio has 65 channels, and msgwav reads 1 to 64"},
    {"RateTooLow",
     [](const ScratchDir& dir) -> fs::path {
       RunShell("sox -n -r 500 -c 1 -b 24 " + Quoted(dir / "r.wav") + " synth 0.5 sine 100");
       return dir / "r.wav";
     },
     false, convDamaged, "its sampling rate of 500 Hz is outside the 1000 to 1000000 Hz that msgwav reads"},
    // The VBR header ffmpeg writes states the length.
    {"TruncatedMp3", [](const ScratchDir& dir) -> fs::path { return FirstHalf(Encoded(dir, "mp3")); }, true, convDamaged,
     "the MP3 data ends at (0\\.9|1\\.0) s, before the 2\\.0 s its header states: the file is cut short"},
    {"Mp3DamagedInTheMiddle",
     [](const ScratchDir& dir) -> fs::path {
       const fs::path mp3 = Encoded(dir, "mp3");
       Bytes bytes = ReadBytes(mp3);
       // Overwrites without changing the length, so this is damage and not a cut. The middle of a
       // 2-second file is at about 1 s, hence the 0.9 or 1.0 in the pattern.
       std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), 2000, '\0');
       WriteBytes(mp3, bytes);
       return mp3;
     },
     true, convDamaged,
     "the MP3 data is damaged at (0\\.9|1\\.0) s: Invalid data found when processing input"},
    {"TruncatedFlac", [](const ScratchDir& dir) -> fs::path { return FirstHalf(Encoded(dir, "flac")); }, true, convDamaged,
     "the FLAC data is damaged at [01]\\.[0-9] s: Invalid data found when processing input"},
};

class BadFiles : public NeedsTools<::testing::TestWithParam<Bad>> {};

TEST_P(BadFiles, GiveAClearReason) {
  const Bad& bad = GetParam();
  ScratchDir dir;
  File file(bad.make(dir));
  DecoderSource source(file.stream);
  EXPECT_EQ(source.Opened(), bad.opens) << Reason(source);
  // Reading is tried even when opening failed: the source must then hand out nothing and keep its
  // result and its reason.
  const std::vector<double> values = ReadAll(source);
  EXPECT_EQ(source.Result(), bad.result);
  // regex_match wants the pattern to cover the whole sentence, so extra or missing words fail too;
  // literal dots are escaped in the table.
  EXPECT_TRUE(std::regex_match(Reason(source), std::regex(bad.reason))) << Reason(source);
  // What came before the damage is handed out, as on the standard path.
  EXPECT_EQ(values.empty(), !bad.opens);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFiles, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// A WAV header whose INFO entry claims 1.3 GB, in a LIST chunk of 2.4 GB.
Bytes WavWithHugeInfoEntry() {
  auto u32 = [](std::uint32_t v) {
    // Low byte first, as RIFF stores its numbers: 200 becomes C8 00 00 00.
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::string wav = "RIFF" + u32(200) + "WAVEfmt " + u32(18);
  wav +=
      std::string("\x07\x00\x01\x00", 4) + u32(8000) + u32(8000) + std::string("\x01\x00\x08\x00\x00\x00", 6);
  // The file is 146 bytes in all, and only 16 follow the entry that claims 0x50000000, or
  // 1342177280. Memory sized by the claim would therefore stand out clearly.
  wav += "LIST" + u32(0x9000001a) + "INFOIART" + u32(0x50000000) + std::string(16, 'x');
  wav += "data" + u32(64) + std::string(64, '\x55');
  return Bytes(wav.begin(), wav.end());
}

// A high-water mark of the whole process, in kilobytes on Linux. It never falls, so the difference
// of two calls is what was added above the earlier peak.
long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Some demuxers size a buffer by a header's word alone; FFmpeg as msgwav
// sets it up never makes one so large.
TEST(DecoderSource, NeverAllocatesWhatAHeaderClaims) {
  // Written by hand instead of by ffmpeg or sox, so this test runs without those programs.
  ScratchDir dir;
  WriteBytes(dir / "huge.wav", WavWithHugeInfoEntry());
  File file(dir / "huge.wav");
  const long before = PeakMemoryKb();
  DecoderSource source(file.stream);
  // The limit is 256 MB, far below the 1.3 GB the header claims and well above what opening a
  // small file should take.
  EXPECT_LT(PeakMemoryKb() - before, 256 * 1024);
  EXPECT_FALSE(source.Opened());
  EXPECT_EQ(source.Result(), convDamaged);
}

// --- Counts ------------------------------------------------------------------

class Counts : public NeedsTools<::testing::TestWithParam<int>> {};

// A stream shorter than a block is counted on opening; a longer one is
// estimated from the header (exactly, for FLAC) until its end.
TEST_P(Counts, AreExactOnOpeningForAStreamShorterThanABlock) {
  const Original o{44100, 1, 16, GetParam()};
  ScratchDir dir;
  const fs::path wav = MakeWav(dir, o, Sweep(o), "original");
  RunShell(Quiet("ffmpeg -i " + Quoted(wav) + " " + Quoted(dir / "f.flac")));
  File file(dir / "f.flac");
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  // A stream of exactly one block does not count as exact yet: a full block does not tell whether
  // more follows. The parameters therefore include kBlockFrames and the number just below it.
  EXPECT_EQ(source.CountIsExact(), o.frames < kBlockFrames);
  EXPECT_EQ(source.FrameCount(), static_cast<std::uint32_t>(o.frames));
  EXPECT_EQ(source.Unread(), static_cast<std::uint32_t>(o.frames));
  // A short stream has been counted by now, but none of it handed out, so everything is still
  // unread.
  EXPECT_EQ(source.FramesRead(), 0u);
  ReadAll(source);
  EXPECT_TRUE(source.CountIsExact());
  EXPECT_EQ(source.FrameCount(), static_cast<std::uint32_t>(o.frames));
  EXPECT_EQ(source.FramesRead(), static_cast<std::uint64_t>(o.frames));
  EXPECT_EQ(source.Unread(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, Counts,
                         ::testing::Values(1, 2, 1000, kBlockFrames - 1, kBlockFrames, 40000));

// --- The stream itself ---------------------------------------------------------

class DecoderSourceFile : public NeedsTools<::testing::Test> {
 protected:
  void SetUp() override {
    NeedsTools::SetUp();
    // GTEST_SKIP only returned from the base's SetUp; without this check the commands below would
    // run without their programs and fail the test instead of skipping it.
    if (IsSkipped()) return;
    const Original o{22050, 2, 16, 60000};  // more than a block, and than FFmpeg reads at once
    samples_ = Sweep(o);
    expected_ = StandardMix(o, samples_);
    RunShell(
        Quiet("ffmpeg -i " + Quoted(MakeWav(dir_, o, samples_, "original")) + " " + Quoted(dir_ / "f.flac")));
    flac_ = ReadBytes(dir_ / "f.flac");
  }

  ScratchDir dir_;
  std::vector<int> samples_;
  std::vector<double> expected_;
  Bytes flac_;
};

// The caller may hand over a file that holds something else first.
TEST_F(DecoderSourceFile, StartsWhereTheStreamStands) {
  Bytes bytes(1000 + flac_.size(), 'x');
  // The FLAC data begins at byte 1000, so positions inside it are off by 1000 from those of the
  // file; a source that sought from the file's start would land in the filler.
  std::copy(flac_.begin(), flac_.end(), bytes.begin() + 1000);
  WriteBytes(dir_ / "prefixed", bytes);
  File file(dir_ / "prefixed");
  ASSERT_EQ(std::fseek(file.stream, 1000, SEEK_SET), 0);
  DecoderSource source(file.stream);
  ASSERT_TRUE(source.Opened()) << Reason(source);
  EXPECT_TRUE(SameValues(ReadAll(source), expected_));
  EXPECT_EQ(source.Result(), convOk) << Reason(source);
}

TEST_F(DecoderSourceFile, CarriesOnWhenMoved) {
  File file(dir_ / "f.flac");
  DecoderSource opened(file.stream);
  // Room for a whole block, since Read may fill one; only the first `count` values are taken over
  // below.
  std::vector<double> first(kBlockFrames);
  const int count = opened.Read(first.data());
  DecoderSource moved(std::move(opened));
  std::vector<double> values(first.begin(), first.begin() + count);
  const std::vector<double> rest = ReadAll(moved);
  values.insert(values.end(), rest.begin(), rest.end());
  EXPECT_TRUE(SameValues(values, expected_));
  // The count travels with the move: it includes the block read before it.
  EXPECT_EQ(moved.FramesRead(), expected_.size());
}

// A failing disk is not damaged data.
TEST_F(DecoderSourceFile, TellsAReadErrorFromDamage) {
  // Reads fail from two thirds of the data on, late enough for the header and some sound to come
  // through. The test then wants part of the values, followed by a read error and not convDamaged.
  MemoryInput file(flac_.data(), flac_.size(), {.failReadsFrom = flac_.size() * 2 / 3});
  DecoderSource source(file.get());
  ASSERT_TRUE(source.Opened()) << Reason(source);
  const std::vector<double> values = ReadAll(source);
  EXPECT_GT(values.size(), 0u);
  EXPECT_LT(values.size(), expected_.size());
  EXPECT_EQ(source.Result(), convReadError);
  EXPECT_EQ(Reason(source), "reading it failed: Input/output error");
}

}  // namespace
