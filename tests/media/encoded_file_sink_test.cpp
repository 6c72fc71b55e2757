// Messages off the device into every common format, checked with the ffprobe
// and ffmpeg programs: the codec, the rate, the length, and for FLAC every
// sample against the WAV output.
#include "encoded_file_sink.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "adpcm.h"
#include "alaw.h"
#include "convert.h"
#include "device_to_media.h"
#include "scratch_dir.h"
#include "sentences.h"
#include "streams.h"

namespace {

using Samples = std::vector<std::int16_t>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Samples FromS16le(const Bytes& raw) {
  Samples s(raw.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
  return s;
}

// Standard output of a shell command.
std::string Run(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Two tones and a slow swell: seconds of something like a voice's range.
Samples Tone(double seconds) {
  Samples s(static_cast<std::size_t>(seconds * kDeviceRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kDeviceRate;
    double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 0.7 * t);
    s[i] = static_cast<std::int16_t>(std::lround(swell * (9000 * std::sin(2 * std::numbers::pi * 440 * t) +
                                                          4000 * std::sin(2 * std::numbers::pi * 1800 * t))));
  }
  return s;
}

// The device file a device would hold for `samples`.
Bytes DeviceFile(DeviceFormat device, const Samples& samples) {
  Bytes codes(samples.size());
  if (device == dfTR62XX) {
    AdpcmStreamEncoder encode{AdpcmState{}};
    codes.resize(encode(samples.data(), static_cast<int>(samples.size()), codes.data()));
  } else {
    ALawCompressBlock(samples.data(), static_cast<std::int32_t>(samples.size()), codes.data());
  }
  return codes;
}

struct WavOutput {
  Samples samples;
  std::string log;
};

// What the device-to-WAV path makes of the same file.
WavOutput ThroughWav(const std::string& devicePath, DeviceFormat device) {
  std::FILE* in = std::fopen(devicePath.c_str(), "rb");
  std::FILE* out = TemporaryStream();
  std::FILE* log = TemporaryStream();
  EXPECT_EQ(ConvertFile(in, out, Direction::FromDevice, device, log), convOk);
  Bytes wav = ContentsOf(out);
  WavOutput result{FromS16le(Bytes(wav.begin() + 44, wav.end())), TextOf(log)};
  for (std::FILE* f : {in, out, log}) std::fclose(f);
  return result;
}

struct MediaOutput {
  MediaFailure result;
  std::string log;
};

MediaOutput ToMedia(const std::string& devicePath, DeviceFormat device, Format format, std::FILE* out) {
  std::FILE* in = std::fopen(devicePath.c_str(), "rb");
  std::FILE* log = TemporaryStream();
  engine_io::Log lines(log);
  MediaOutput made{ConvertDeviceToMedia(in, out, device, format, lines), TextOf(log)};
  std::fclose(in);
  std::fclose(log);
  return made;
}

MediaOutput ToMediaFile(const std::string& devicePath, DeviceFormat device, Format format,
                        const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  MediaOutput made = ToMedia(devicePath, device, format, out);
  std::fclose(out);
  return made;
}

struct Probe {
  std::string codec;
  int rate = 0;
  int channels = 0;
  double seconds = -1;
};

Probe ProbeFile(const std::string& path) {
  std::string out =
      Run("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"
          ":format=duration -of default=noprint_wrappers=1 " +
          Quoted(path));
  Probe p;
  auto field = [&out](const std::string& key) {
    std::size_t at = out.find(key + "=");
    return at == std::string::npos
               ? std::string()
               : out.substr(at + key.size() + 1, out.find('\n', at) - at - key.size() - 1);
  };
  p.codec = field("codec_name");
  p.rate = std::atoi(field("sample_rate").c_str());
  p.channels = std::atoi(field("channels").c_str());
  p.seconds = std::atof(field("duration").c_str());
  return p;
}

// Every sample ffmpeg decodes from a file, at 8000 Hz (Opus decodes at 48 kHz).
Samples DecodeFile(const std::string& path) {
  std::string raw = Run("ffmpeg -v error -i " + Quoted(path) + " -f s16le -acodec pcm_s16le -ar 8000 -");
  return FromS16le(Bytes(raw.begin(), raw.end()));
}

// The input rate an Ogg Opus file's header records; Opus itself always decodes at 48 kHz.
std::uint32_t OpusInputRate(const Bytes& file) {
  const std::string magic = "OpusHead";
  auto at = std::search(file.begin(), file.end(), magic.begin(), magic.end()) - file.begin();
  if (static_cast<std::size_t>(at) + 16 > file.size()) return 0;
  return file[at + 12] | file[at + 13] << 8 | file[at + 14] << 16 |
         static_cast<std::uint32_t>(file[at + 15]) << 24;
}

bool HasBox(const Bytes& file, const std::string& type) {
  return std::search(file.begin(), file.end(), type.begin(), type.end()) != file.end();
}

struct FormatCase {
  Format format;
  const char* extension;
  const char* codec;  // as ffprobe names it
  int probedRate;     // Opus always decodes at 48 kHz
};

const FormatCase kFormats[] = {
    {Format::Mp3, "mp3", "mp3", 8000},    {Format::Flac, "flac", "flac", 8000},
    {Format::Ogg, "ogg", "vorbis", 8000}, {Format::Opus, "opus", "opus", 48000},
    {Format::M4a, "m4a", "aac", 8000},
};

struct DeviceCase {
  DeviceFormat device;
  const char* extension;
};

const DeviceCase kDevices[] = {{dfTR62XX, "tr"}, {dfMB17X, "mb"}};

constexpr double kSeconds = 3;
// A decoder may play out the encoder's last frame whole: AAC's is the longest,
// 1024 samples.
constexpr double kFrameSlack = 1024.0 / kDeviceRate + 0.001;
// The encoder's delay as well, up to AAC's 1024 samples: ffprobe counts it in
// an MP3 file's length, and a decoder plays it out of an MP3 or M4A file that
// came through a pipe, where no header could be written back to mark it.
constexpr double kDelaySlack = 2048.0 / kDeviceRate + 0.001;

TEST(DeviceToMedia, EveryFormatFromBothDevices) {
  ScratchDir dir;
  for (const DeviceCase& d : kDevices) {
    std::string message = dir / (std::string("msg.") + d.extension);
    WriteFile(message, DeviceFile(d.device, Tone(kSeconds)));
    WavOutput wav = ThroughWav(message, d.device);
    for (const FormatCase& f : kFormats) {
      SCOPED_TRACE(std::string(d.extension) + " to " + f.extension);
      std::string path = dir / (std::string("out.") + f.extension);
      MediaOutput made = ToMediaFile(message, d.device, f.format, path);
      ASSERT_EQ(made.result.code, convOk) << Say(Language::English, made.result);
      EXPECT_EQ(made.log, wav.log);
      Probe p = ProbeFile(path);
      EXPECT_EQ(p.codec, f.codec);
      EXPECT_EQ(p.rate, f.probedRate);
      EXPECT_EQ(p.channels, 1);
      EXPECT_GE(p.seconds, kSeconds);
      EXPECT_LE(p.seconds, kSeconds + kDelaySlack);
      const auto decoded = DecodeFile(path);
      const double decodedSeconds = static_cast<double>(decoded.size()) / kDeviceRate;
      EXPECT_GE(decodedSeconds, kSeconds);
      EXPECT_LE(decodedSeconds, kSeconds + kFrameSlack);
      // The lossless one holds exactly the WAV file's samples.
      if (f.format == Format::Flac) {
        EXPECT_EQ(decoded, wav.samples);
      }
      if (f.format == Format::Opus) {
        EXPECT_EQ(OpusInputRate(ReadFile(path)), kDeviceRate);
      }
    }
  }
}

// ffmpeg itself reads no lossy file without a frame; FLAC's empty stream it reads.
TEST(DeviceToMedia, EmptyMessageIsConvertedToo) {
  ScratchDir dir;
  WriteFile(dir / "empty.mb", {});
  const std::string wavLog = ThroughWav(dir / "empty.mb", dfMB17X).log;
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.extension);
    std::string path = dir / (std::string("out.") + f.extension);
    MediaOutput made = ToMediaFile(dir / "empty.mb", dfMB17X, f.format, path);
    ASSERT_EQ(made.result.code, convOk) << Say(Language::English, made.result);
    EXPECT_EQ(made.log, wavLog);
    if (f.format == Format::Flac) {
      EXPECT_EQ(DecodeFile(path), Samples{});
    }
  }
}

// Every value, in blocks of every awkward size, comes back from a FLAC file.
TEST(EncodedFileSink, KeepsEverySampleWhateverTheBlocks) {
  Samples all(65536 + 7000);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int16_t>(i * 40503u);
  all[0] = INT16_MIN;
  all[1] = INT16_MAX;
  ScratchDir dir;
  std::FILE* out = std::fopen((dir / "all.flac").c_str(), "wb");
  {
    EncodedFileSink sink(out, Format::Flac);
    ASSERT_FALSE(sink.Failed()) << Say(Language::English, sink.Result());
    std::size_t at = 0;
    for (int block : {1, 2, 1151, 4607, 4608, 4609, 20000, 0, 3}) {
      sink(all.data() + at, block);
      at += block;
    }
    sink(all.data() + at, static_cast<int>(all.size() - at));
    EXPECT_EQ(sink.Finish().code, convOk);
  }
  std::fclose(out);
  EXPECT_EQ(DecodeFile(dir / "all.flac"), all);
}

// Through a pipe straight into ffmpeg: a fragmented file for M4A, the usual
// stream for the others, each whole when read as it comes.
TEST(DeviceToMedia, PipesTakeEveryFormat) {
  ScratchDir dir;
  WriteFile(dir / "msg.tr", DeviceFile(dfTR62XX, Tone(kSeconds)));
  const Samples wav = ThroughWav(dir / "msg.tr", dfTR62XX).samples;
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.extension);
    std::string copy = dir / (std::string("piped.") + f.extension);
    std::string raw = dir / "piped.raw";
    std::string reader = "tee " + Quoted(copy) +
                         " | ffmpeg -v error -y -i - -f s16le -acodec pcm_s16le -ar 8000 " + Quoted(raw);
    std::FILE* pipe = popen(reader.c_str(), "w");
    MediaFailure result = ToMedia(dir / "msg.tr", dfTR62XX, f.format, pipe).result;
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_EQ(result.code, convOk) << Say(Language::English, result);
    EXPECT_EQ(ProbeFile(copy).codec, f.codec);
    Samples decoded = FromS16le(ReadFile(raw));
    EXPECT_GE(decoded.size(), wav.size());
    EXPECT_LE(static_cast<double>(decoded.size()) / kDeviceRate, kSeconds + kDelaySlack);
    if (f.format == Format::Flac) {
      EXPECT_EQ(decoded, wav);
    }
    if (f.format == Format::M4a) {
      EXPECT_TRUE(HasBox(ReadFile(copy), "moof"));
    }
  }
}

TEST(DeviceToMedia, SeekableM4aIsNotFragmented) {
  ScratchDir dir;
  WriteFile(dir / "msg.mb", DeviceFile(dfMB17X, Tone(1)));
  ASSERT_EQ(ToMediaFile(dir / "msg.mb", dfMB17X, Format::M4a, dir / "out.m4a").result.code, convOk);
  Bytes file = ReadFile(dir / "out.m4a");
  EXPECT_FALSE(HasBox(file, "moof"));
  EXPECT_TRUE(HasBox(file, "M4A "));
}

// A full disk is a write failure, with no reason of the encoder's: the
// command line says it in its own words.
TEST(DeviceToMedia, FullDiskIsAWriteFailure) {
  ScratchDir dir;
  WriteFile(dir / "short.mb", DeviceFile(dfMB17X, Tone(0.1)));  // fits in the stream's buffers
  WriteFile(dir / "long.mb", DeviceFile(dfMB17X, Tone(kSeconds)));
  for (const char* name : {"short.mb", "long.mb"}) {
    for (const FormatCase& f : kFormats) {
      SCOPED_TRACE(std::string(name) + " to " + f.extension);
      std::FILE* full = std::fopen("/dev/full", "wb");
      ASSERT_NE(full, nullptr);
      MediaOutput made = ToMedia(dir / name, dfMB17X, f.format, full);
      std::fclose(full);
      EXPECT_EQ(made.result.code, convWriteError);
      EXPECT_EQ(made.result.reason, MediaReason::None);
      EXPECT_EQ(made.log.find("Total time"), std::string::npos);
    }
  }
}

TEST(DeviceToMedia, UnreadableInputIsAReadFailure) {
  ScratchDir dir;
  WriteFile(dir / "msg.tr", DeviceFile(dfTR62XX, Tone(1)));
  std::FILE* writeOnly = std::fopen((dir / "msg.tr").c_str(), "ab");
  std::FILE* out = std::fopen((dir / "out.mp3").c_str(), "wb");
  engine_io::Log silent(nullptr);
  MediaFailure result = ConvertDeviceToMedia(writeOnly, out, dfTR62XX, Format::Mp3, silent);
  std::fclose(writeOnly);
  std::fclose(out);
  EXPECT_EQ(result.code, convReadError);
  EXPECT_EQ(result.reason, MediaReason::None);
}

// Past 2^32 samples the step lines' 32-bit count cannot follow; nothing is written.
TEST(DeviceToMedia, TooLongMessageIsRefused) {
  ScratchDir dir;
  std::filesystem::path huge = dir / "huge.tr";
  WriteFile(huge, {});
  std::filesystem::resize_file(huge, std::uint64_t{1} << 31);  // sparse: 2^32 samples
  std::FILE* out = std::fopen((dir / "out.flac").c_str(), "wb");
  MediaOutput made = ToMedia(huge, dfTR62XX, Format::Flac, out);
  std::fclose(out);
  EXPECT_EQ(made.result.code, convTooLarge);
  EXPECT_EQ(made.log, "");
  EXPECT_EQ(std::filesystem::file_size(dir / "out.flac"), 0u);
}

}  // namespace
