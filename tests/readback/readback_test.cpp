// msgwav's telephone files as other programs read them: Python's wave,
// libsndfile and ffprobe find in each file what its row of the table of
// formats promises (container, codec, rate, mono, bits, length), and ffmpeg
// and libsndfile decode the codes to msgwav's own samples, or as near as
// their codecs' arithmetic allows.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "corpus_signal.h"
#include "formats.h"
#include "presets.h"
#include "run_msgwav.h"
#include "scratch_dir.h"
#include "wav_files.h"

namespace {

// What the other programs call a file of each codec in each container: one
// row each. Rate and channels are the table of formats' own.
struct Reading {
  Codec codec;
  Container container;
  const char* codecName;  // ffprobe's codec_name and ffmpeg's decoder
  int bits;               // ffprobe's bits_per_sample
  int frame;              // samples a unit of the codes holds: lengths agree within one
  // How ffmpeg is told a headerless file's codes, @ standing for the rate;
  // empty where the file says. ffprobe takes no decoder's name, so a format
  // that ffmpeg has no demuxer for is decoded but not probed.
  const char* ffmpegInput;
  bool probed;
  int sndfile;           // libsndfile's: found in the header, or told for a headerless file; 0: none
  std::uint16_t wavTag;  // Python's wave reads PCM and refuses any other tag by its number
  // The largest difference of ffmpeg's and libsndfile's decoded samples
  // from msgwav's; 0 where they are the same.
  int ffmpegDiffers;
  int sndfileDiffers;
};

// Dialogic's arithmetic truncates each term of the step on its own; ffmpeg
// and libsndfile round otherwise, and their predictors wander from msgwav's
// by a few 12-bit steps (on this signal up to 128 and 143 in 16 bits at
// 8 kHz, and 288 and 303 at 6 kHz, where the same signal takes larger steps).
constexpr int kVoxWander = 24 * 16;

// FFmpeg's own GSM decoder lets a loud frame's samples wrap around where
// libgsm (msgwav's, libsndfile's and sox's) saturates: on the test's
// full-scale part, 321 of 4160 samples, by up to the whole range.
constexpr int kGsmWraps = 65535;

// clang-format off
const Reading kReadings[] = {
    {Codec::Pcm16, Container::Headerless, "pcm_s16le",     16, 1, "-f s16le -ar @ -ac 1",                 true,  SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 0, 0,          0},
    {Codec::Pcm16, Container::Wav,        "pcm_s16le",     16, 1, "",                                     true,  SF_FORMAT_WAV | SF_FORMAT_PCM_16,                    1, 0,          0},
    {Codec::ULaw,  Container::Headerless, "pcm_mulaw",     8,  1, "-f mulaw -ar @ -ac 1",                 true,  SF_FORMAT_RAW | SF_FORMAT_ULAW,                      0, 0,          0},
    {Codec::ULaw,  Container::Wav,        "pcm_mulaw",     8,  1, "",                                     true,  SF_FORMAT_WAV | SF_FORMAT_ULAW,                      7, 0,          0},
    {Codec::ULaw,  Container::Au,         "pcm_mulaw",     8,  1, "",                                     true,  SF_FORMAT_AU | SF_FORMAT_ULAW,                       0, 0,          0},
    {Codec::ALaw,  Container::Headerless, "pcm_alaw",      8,  1, "-f alaw -ar @ -ac 1",                  true,  SF_FORMAT_RAW | SF_FORMAT_ALAW,                      0, 0,          0},
    {Codec::ALaw,  Container::Wav,        "pcm_alaw",      8,  1, "",                                     true,  SF_FORMAT_WAV | SF_FORMAT_ALAW,                      6, 0,          0},
    {Codec::G722,  Container::Headerless, "adpcm_g722",    4,  2, "-f g722",                              true,  0,                                                   0, 0,          0},
    {Codec::Vox,   Container::Headerless, "adpcm_ima_oki", 4,  2, "-f u8 -c:a adpcm_ima_oki -ar @ -ac 1", false, SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM,                 0, kVoxWander, kVoxWander},
    {Codec::Gsm,   Container::Headerless, "gsm",           0,  160, "-f gsm",                             true,  SF_FORMAT_RAW | SF_FORMAT_GSM610,                    0, kGsmWraps,  0},
    {Codec::Gsm,   Container::Wav,        "gsm_ms",        0,  320, "",                                   true,  SF_FORMAT_WAV | SF_FORMAT_GSM610,                    49, 0,         0},
};
// clang-format on

const Reading* ReadingOf(const FormatInfo& format) {
  for (const Reading& reading : kReadings)
    if (reading.codec == format.codec && reading.container == format.container) return &reading;
  return nullptr;
}

// Runs a shell command in `dir`; its standard output, and whether it exited 0.
bool Shell(const std::string& dir, const std::string& command, std::string& out) {
  out.clear();
  std::FILE* pipe = popen(("cd '" + dir + "' && " + command).c_str(), "r");
  if (!pipe) return false;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  return pclose(pipe) == 0;
}

// "key=value" lines, as ffprobe's default writer gives them.
std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.substr(at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) fields.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return fields;
}

std::string Input(const Reading& reading, const FormatInfo& format) {
  std::string input = reading.ffmpegInput;
  if (const std::size_t at = input.find('@'); at != std::string::npos)
    input.replace(at, 1, std::to_string(format.writtenRate));
  return input.empty() ? input : input + " ";
}

std::vector<std::int16_t> Samples(const std::string& bytes, std::size_t from = 0) {
  std::vector<std::int16_t> samples((bytes.size() - from) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[from + 2 * i]) |
                                           static_cast<unsigned char>(bytes[from + 2 * i + 1]) << 8);
  return samples;
}

std::vector<std::int16_t> Stereo(std::uint32_t rate, std::size_t frames) {
  const std::vector<std::int16_t> left = CorpusSignal(rate, frames, 1);
  const std::vector<std::int16_t> right = CorpusSignal(rate, frames, 2);
  std::vector<std::int16_t> both;
  for (std::size_t i = 0; i < frames; ++i) both.insert(both.end(), {left[i], right[i]});
  return both;
}

// Every reader that can, on one file that msgwav wrote of `seconds` of sound.
void ExpectReadBack(const ScratchDir& dir, const std::string& name, const FormatInfo& format,
                    double seconds) {
  SCOPED_TRACE(name);
  const Reading* reading = ReadingOf(format);
  ASSERT_NE(reading, nullptr) << "no row of kReadings for " << format.KindName();
  const double frame = static_cast<double>(reading->frame) / format.writtenRate;
  std::string out;

  if (reading->probed) {
    ASSERT_TRUE(
        Shell(dir.path(),
              "ffprobe -v error " + Input(*reading, format) + "-show_entries " +
                  "stream=codec_name,sample_rate,channels,bits_per_sample,sample_fmt:format=duration " +
                  "-of default=nw=1 '" + name + "'",
              out))
        << out;
    std::map<std::string, std::string> fields = Fields(out);
    EXPECT_EQ(fields["codec_name"], reading->codecName);
    EXPECT_EQ(fields["sample_rate"], std::to_string(format.writtenRate));
    EXPECT_EQ(fields["channels"], "1");
    EXPECT_EQ(fields["bits_per_sample"], std::to_string(reading->bits));
    EXPECT_EQ(fields["sample_fmt"], "s16");
    EXPECT_NEAR(std::atof(fields["duration"].c_str()), seconds, frame) << out;
  }

  // Debian's python3, which ./test installs, whatever else is first on PATH.
  if (format.container == Container::Wav) {
    ASSERT_TRUE(Shell(dir.path(),
                      "/usr/bin/python3 -c 'import sys, wave\n"
                      "try:\n"
                      "  w = wave.open(sys.argv[1])\n"
                      "  print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\n"
                      "except wave.Error as e:\n"
                      "  print(\"wave.Error:\", e)' '" +
                          name + "'",
                      out))
        << out;
    if (reading->wavTag == 1) {
      int channels = 0, width = 0, frames = 0;
      unsigned rate = 0;
      ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %u %d", &channels, &width, &rate, &frames), 4) << out;
      EXPECT_EQ(channels, 1);
      EXPECT_EQ(width, 2);
      EXPECT_EQ(rate, format.writtenRate);
      EXPECT_NEAR(frames, seconds * format.writtenRate, reading->frame);
    } else {
      EXPECT_EQ(out, "wave.Error: unknown format: " + std::to_string(reading->wavTag) + "\n");
    }
  }

  if (reading->sndfile && format.container != Container::Headerless) {
    SF_INFO info{};
    SNDFILE* file = sf_open((dir / name).c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, reading->sndfile) << std::hex << info.format;
    EXPECT_EQ(info.samplerate, static_cast<int>(format.writtenRate));
    EXPECT_EQ(info.channels, 1);
    EXPECT_NEAR(static_cast<double>(info.frames), seconds * format.writtenRate, reading->frame);
    sf_close(file);
  }
}

// What msgwav is asked to write: a system's files, or one kind's.
struct Job {
  std::string name;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, const FormatInfo*>> files;  // below out/
};

std::vector<Job> Jobs() {
  std::vector<Job> jobs;
  for (const Preset& preset : kPresets) {
    Job job{"for_" + std::string(preset.name), {"--for", std::string(preset.name)}, {}};
    for (int i = 0; i < preset.formatCount; ++i) {
      const FormatInfo& format = Info(preset.formats[i]);
      std::string name = preset.perRateFolders ? std::to_string(format.writtenRate) + "/" : "";
      job.files.emplace_back(name + "in." + std::string(format.extension), &format);
    }
    jobs.push_back(job);
  }
  for (const FormatInfo& format : kFormats) {
    if (!format.telephone) continue;
    jobs.push_back({"to_" + std::string(format.KindName()),
                    {"--to", std::string(format.KindName())},
                    {{"in." + std::string(format.extension), &format}}});
  }
  for (Job& job : jobs) std::replace(job.name.begin(), job.name.end(), '-', '_');
  return jobs;
}

class ReadBack : public testing::TestWithParam<Job> {};

// A stereo recording at 44.1 kHz, so that every rate is converted to; a
// length that is a whole number of samples at each.
TEST_P(ReadBack, EveryFileIsWhatItsFormatPromises) {
  const Job& job = GetParam();
  constexpr double kSeconds = 1.25;
  ScratchDir dir;
  dir.Write("in.wav", WavFile(2, 44100, Stereo(44100, 55125)));
  std::vector<std::string> args = {"-q", "-d", "out"};
  args.insert(args.end(), job.args.begin(), job.args.end());
  args.push_back("in.wav");
  RunResult run = RunMsgwav(args, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected;
  for (const auto& [name, format] : job.files) {
    ExpectReadBack(dir, "out/" + name, *format, kSeconds);
    expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> written;
  const std::filesystem::path out = dir / "out";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
    if (entry.is_regular_file()) written.push_back(entry.path().lexically_relative(out).string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);  // and nothing else
}

INSTANTIATE_TEST_SUITE_P(Telephone, ReadBack, testing::ValuesIn(Jobs()),
                         [](const testing::TestParamInfo<Job>& info) { return info.param.name; });

// How far another decoder's samples are from msgwav's: how many differ, and by how much at most.
struct Difference {
  std::size_t count = 0;
  int largest = 0;
};

Difference Compare(const std::vector<std::int16_t>& ours, const std::vector<std::int16_t>& theirs) {
  Difference d;
  for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
    const int by = std::abs(ours[i] - theirs[i]);
    d.count += by != 0;
    d.largest = std::max(d.largest, by);
  }
  return d;
}

std::vector<const FormatInfo*> FilesWithTheirOwnCodes() {
  std::vector<const FormatInfo*> formats;
  for (const FormatInfo& format : kFormats)
    if (format.telephone && format.container != Container::Wav) formats.push_back(&format);
  return formats;
}

class ReadBackDecoded : public testing::TestWithParam<const FormatInfo*> {};

// A headerless or Sun audio file that msgwav wrote of a recording at its
// rate, decoded by msgwav, ffmpeg and libsndfile.
TEST_P(ReadBackDecoded, OtherDecodersGiveMsgwavsSamples) {
  const FormatInfo& format = *GetParam();
  const std::string file = "in." + std::string(format.extension);
  SCOPED_TRACE(file);
  const Reading* reading = ReadingOf(format);
  ASSERT_NE(reading, nullptr) << "no row of kReadings for " << format.KindName();
  ScratchDir dir;
  dir.Write("in.wav",
            WavFile(1, format.writtenRate, CorpusSignal(format.writtenRate, format.writtenRate / 2 + 1, 3)));
  const std::string kind(format.KindName());
  ASSERT_EQ(RunMsgwav({"-q", "--to", kind, "in.wav", "-o", file}, dir.path()).status, 0);
  ASSERT_EQ(RunMsgwav({"-q", "--from", kind, "--to", "wav", file, "-o", "back.wav"}, dir.path()).status, 0);
  const std::vector<std::int16_t> ours = Samples(dir.Read("back.wav"), 44);

  std::string out;
  ASSERT_TRUE(Shell(
      dir.path(), "ffmpeg -nostdin -v error " + Input(*reading, format) + "-i " + file + " -f s16le -", out));
  const std::vector<std::int16_t> ffmpeg = Samples(out);
  EXPECT_EQ(ffmpeg.size(), ours.size());
  const Difference byFfmpeg = Compare(ours, ffmpeg);
  EXPECT_LE(byFfmpeg.largest, reading->ffmpegDiffers) << byFfmpeg.count << " of " << ours.size() << " differ";
  if (reading->ffmpegDiffers)
    std::printf("%s: ffmpeg's samples differ from msgwav's in %zu of %zu, by %d at most\n", file.c_str(),
                byFfmpeg.count, ours.size(), byFfmpeg.largest);

  if (!reading->sndfile) return;
  SF_INFO info{};
  if (format.container == Container::Headerless)
    info = {0, static_cast<int>(format.writtenRate), 1, reading->sndfile, 0, 0};
  SNDFILE* sf = sf_open((dir / file).c_str(), SFM_READ, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  std::vector<std::int16_t> sndfile(ours.size() + 16);
  sndfile.resize(
      static_cast<std::size_t>(sf_read_short(sf, sndfile.data(), static_cast<sf_count_t>(sndfile.size()))));
  sf_close(sf);
  EXPECT_EQ(sndfile.size(), ours.size());
  const Difference bySndfile = Compare(ours, sndfile);
  EXPECT_LE(bySndfile.largest, reading->sndfileDiffers)
      << bySndfile.count << " of " << ours.size() << " differ";
  if (reading->sndfileDiffers)
    std::printf("%s: libsndfile's samples differ from msgwav's in %zu of %zu, by %d at most\n", file.c_str(),
                bySndfile.count, ours.size(), bySndfile.largest);
}

INSTANTIATE_TEST_SUITE_P(Telephone, ReadBackDecoded, testing::ValuesIn(FilesWithTheirOwnCodes()),
                         [](const testing::TestParamInfo<const FormatInfo*>& info) {
                           return std::string(info.param->KindName());
                         });

}  // namespace
