// msgwav with the other formats, --hq, --normalize and the standard streams,
// run as a user runs it, on files that sox and ffmpeg make here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_msgwav.h"
#include "scratch_dir.h"
#include "temporary_output.h"
#include "wav_files.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Half a second of a rising tone with some noise, loud and 16-bit, at 44.1 kHz.
std::string Greeting(std::uint16_t channels, double level = 0.7) {
  std::vector<std::int16_t> samples;
  std::uint32_t noise = 1;
  for (int i = 0; i < 22050; ++i) {
    for (int c = 0; c < channels; ++c) {
      noise = noise * 1664525u + 1013904223u;
      double tone = std::sin(i * (0.02 + i * 2e-6) + c);
      samples.push_back(
          static_cast<std::int16_t>(32767 * level * (0.9 * tone + 0.1 * ((noise >> 16) / 32768.0 - 1))));
    }
  }
  return WavFile(channels, 44100, samples);
}

// Runs a shell command line in the test's directory; its exit status.
int Shell(const ScratchDir& dir, const std::string& command) {
  int status = std::system(("cd '" + dir.path() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The 16-bit samples of a WAV file msgwav wrote, after its 44-byte header.
std::vector<std::int16_t> Samples(const std::string& wav) {
  std::vector<std::int16_t> samples((wav.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                           static_cast<unsigned char>(wav[45 + 2 * i]) << 8);
  }
  return samples;
}

TEST(OtherFormats, FilesHoldingA16BitFilesSamplesGiveItsExactBytesAndLines) {
  ScratchDir dir;
  dir.Write("g.wav", Greeting(2));
  const char* copies[] = {
      "sox g.wav g.flac",
      "sox g.wav g.aiff",
      "sox g.wav -b 24 g24.wav",
      "sox g.wav -e floating-point -b 32 gfloat.wav",
      "ffmpeg -loglevel error -i g.wav -f wav - > gpipe.wav",
  };
  for (const char* copy : copies) ASSERT_EQ(Shell(dir, copy), 0) << copy;
  for (const char* device : {"tr", "mb"}) {
    RunResult standard = RunMsgwav({"g.wav", std::string("g.") + device}, dir.path());
    ASSERT_EQ(standard.status, 0) << standard.err;
    for (const char* input : {"g.flac", "g.aiff", "g24.wav", "gfloat.wav", "gpipe.wav"}) {
      SCOPED_TRACE(std::string(input) + " to " + device);
      std::string output = std::string("out.") + device;
      RunResult run = RunMsgwav({"-f", input, output}, dir.path());
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(dir.Read(output), dir.Read(std::string("g.") + device));
      EXPECT_EQ(run.out, standard.out);
    }
  }
}

TEST(OtherFormats, LossyRecordingsConvertAndMessagesComeOffInEveryFormat) {
  ScratchDir dir;
  dir.Write("g.wav", Greeting(2));
  for (const char* copy :
       {"ffmpeg -loglevel error -i g.wav g.m4a", "ffmpeg -loglevel error -i g.wav g.mp3",
        "ffmpeg -loglevel error -i g.wav g.opus", "ffmpeg -loglevel error -i g.wav -c:a libvorbis g.ogg"}) {
    ASSERT_EQ(Shell(dir, copy), 0) << copy;
  }
  ASSERT_EQ(RunMsgwav({"g.wav", "g.mb"}, dir.path()).status, 0);
  for (const std::string input : {"g.m4a", "g.mp3", "g.opus", "g.ogg"}) {
    SCOPED_TRACE(input);
    RunResult run = RunMsgwav({"-f", input, "out.mb"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // A byte a sample: as long as the WAV file, where the recording says
    // where its sound starts and ends; ffmpeg's Ogg Vorbis does not quite.
    const double size = static_cast<double>(dir.Read("out.mb").size());
    EXPECT_NEAR(size, static_cast<double>(dir.Read("g.mb").size()), input == "g.ogg" ? 50 : 0);
  }
  ASSERT_EQ(RunMsgwav({"g.wav", "m.tr"}, dir.path()).status, 0);
  for (const char* format : {"mp3", "flac", "ogg", "opus", "m4a"}) {
    SCOPED_TRACE(format);
    RunResult run = RunMsgwav({"--to", format, "m.tr"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // FFmpeg's own log lines stay out of it
    EXPECT_THAT(run.out, HasSubstr("Total time: 0m 0s"));
    EXPECT_EQ(Shell(dir, std::string("ffmpeg -loglevel error -i m.") + format + " -f null -"), 0);
  }
  ASSERT_EQ(RunMsgwav({"m.tr", "m.wav"}, dir.path()).status, 0);
  ASSERT_EQ(Shell(dir, "ffmpeg -loglevel error -i m.flac -f s16le m.raw"), 0);
  EXPECT_EQ(dir.Read("m.raw"), dir.Read("m.wav").substr(44));
}

TEST(OtherFormats, DamagedAndUnreadableFilesAreNamedAndLeaveNothing) {
  ScratchDir dir;
  dir.Write("g.wav", Greeting(1));
  ASSERT_EQ(
      Shell(dir,
            "sox g.wav g.flac && head -c 12000 g.flac > cut.flac && ffmpeg -loglevel error -i g.wav g.mp3"),
      0);
  dir.Write("notes.txt", "Call me back after nine.\n");
  dir.Write("bad.wav", "RIFF....WAVE but nothing else");
  struct Case {
    std::string input;
    std::string says;
  };
  const Case cases[] = {
      {"cut.flac", "msgwav: cut.flac: the FLAC data "},
      {"notes.txt", "msgwav: notes.txt: not an audio file FFmpeg can read"},
      // A WAV name keeps the window's words: its reader finds the chunks cut short.
      {"bad.wav", "msgwav: File bad.wav is damaged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    RunResult run = RunMsgwav({"--to", "mb", c.input}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, StartsWith(c.says));
  }
  EXPECT_EQ(dir.List(),
            (std::vector<std::string>{"bad.wav", "cut.flac", "g.flac", "g.mp3", "g.wav", "notes.txt"}));
  // --strict answers as the window does, in its words.
  RunResult strict =
      RunMsgwav({"--strict", "--from", "wav", "g.mp3", "-o", "g.tr", "--to", "tr"}, dir.path());
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, "msgwav: Файл g.mp3 не является файлом WAV.\n");
}

TEST(OtherFormats, StandardStreamsCarryTheSameBytesWithProgressOnStandardError) {
  ScratchDir dir;
  dir.Write("g.wav", Greeting(2));
  ASSERT_EQ(RunMsgwav({"g.wav", "g.tr"}, dir.path()).status, 0);
  ASSERT_EQ(Shell(dir, MSGWAV_EXE " --to tr - -o - < g.wav > piped.tr 2> progress"), 0);
  EXPECT_EQ(dir.Read("piped.tr"), dir.Read("g.tr"));
  EXPECT_THAT(dir.Read("progress"), HasSubstr("Total time: 0m 0s"));
  // A pipe from ffmpeg, whose WAV header cannot say how long it is.
  ASSERT_EQ(
      Shell(dir, "ffmpeg -loglevel error -i g.wav -f wav - | " MSGWAV_EXE " -q --to tr - -o fromffmpeg.tr"),
      0);
  EXPECT_EQ(dir.Read("fromffmpeg.tr"), dir.Read("g.tr"));
  // A device message in, named by --from, to MP3 out.
  ASSERT_EQ(Shell(dir, MSGWAV_EXE " -q --from tr --to mp3 - -o - < g.tr > g.mp3"), 0);
  EXPECT_EQ(Shell(dir, "ffmpeg -loglevel error -i g.mp3 -f null -"), 0);
  // Standard input that is no audio, and without --from.
  EXPECT_EQ(Shell(dir, MSGWAV_EXE " --to mb - -o x.mb < g.tr 2> err"), 1);
  EXPECT_THAT(dir.Read("err"), StartsWith("msgwav: standard input: "));
}

TEST(OtherFormats, HqAndNormalizeChangeTheSoundTheyPromise) {
  ScratchDir dir;
  dir.Write("quiet.wav", Greeting(1, 0.05));
  ASSERT_EQ(RunMsgwav({"quiet.wav", "std.mb"}, dir.path()).status, 0);
  ASSERT_EQ(RunMsgwav({"--hq", "quiet.wav", "hq.mb"}, dir.path()).status, 0);
  RunResult loud = RunMsgwav({"--normalize", "quiet.wav", "loud.mb"}, dir.path());
  ASSERT_EQ(loud.status, 0) << loud.err;
  EXPECT_THAT(loud.out, HasSubstr("Gain: +"));
  EXPECT_NE(dir.Read("hq.mb"), dir.Read("std.mb"));
  EXPECT_NEAR(static_cast<double>(dir.Read("hq.mb").size()), dir.Read("std.mb").size(), 2);
  ASSERT_EQ(RunMsgwav({"loud.mb", "loud.wav"}, dir.path()).status, 0);
  int peak = 0;
  for (std::int16_t s : Samples(dir.Read("loud.wav"))) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // -1 dBFS is 29205; A-law codes that peak to within a step of 1024.
  EXPECT_NEAR(peak, 29205, 1100);
}

// A GSM WAV file as ffprobe, sox and ffmpeg read it: Microsoft's GSM 6.10
// in 65-byte blocks, the same samples as msgwav's own reading. They play
// the padded last block whole, where msgwav keeps the fact chunk's count,
// towards a message file too.
TEST(OtherFormats, GsmWavFilesReadInFfmpegAndSoxAsInMsgwav) {
  ScratchDir dir;
  dir.Write("g.wav", Greeting(1));
  ASSERT_EQ(RunMsgwav({"-q", "--to", "wav-gsm", "-d", "out", "g.wav"}, dir.path()).status, 0);
  ASSERT_EQ(Shell(dir, "ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,duration_ts "
                       "-of default=nw=1 out/g.wav > probe && ffprobe -v error -show_entries packet=size "
                       "-of csv=p=0 out/g.wav | sort | uniq -c > packets"),
            0);
  EXPECT_EQ(dir.Read("probe"), "codec_name=gsm_ms\nsample_rate=8000\nchannels=1\nduration_ts=4000\n");
  EXPECT_EQ(dir.Read("packets"), "     13 65\n");  // 4000 samples in blocks of 320

  ASSERT_EQ(RunMsgwav({"-q", "out/g.wav", "back.wav"}, dir.path()).status, 0);
  const std::string ours = dir.Read("back.wav").substr(44);
  ASSERT_EQ(ours.size(), 2u * 4000);
  ASSERT_EQ(Shell(dir, "sox out/g.wav -t raw -e signed -b 16 sox.raw && "
                       "ffmpeg -loglevel error -i out/g.wav -f s16le ffmpeg.raw"),
            0);
  ASSERT_EQ(RunMsgwav({"-q", "out/g.wav", "decoded.sln"}, dir.path()).status, 0);
  EXPECT_TRUE(dir.Read("decoded.sln") == ours);
  for (const char* reader : {"sox.raw", "ffmpeg.raw"}) {
    SCOPED_TRACE(reader);
    const std::string theirs = dir.Read(reader);
    EXPECT_EQ(theirs.size(), 2u * 13 * 320);
    EXPECT_TRUE(theirs.substr(0, ours.size()) == ours);
  }
}

// A copy of the program with one of the two modules in lib/msgwav/ beside
// its bin/, as a package lays them out: the rate module alone resamples a
// WAV file and leaves the rest to the media module; the media module alone
// still does everything.
TEST(OtherFormats, TheRateModuleResamplesAloneAndTheMediaModuleStillCanAll) {
  ScratchDir dir;
  dir.Write("g.wav", Greeting(2));
  ASSERT_EQ(Shell(dir, "sox g.wav g.flac"), 0);
  ASSERT_EQ(RunMsgwav({"-q", "--to", "ulaw", "g.wav", "-o", "full.ulaw"}, dir.path()).status, 0);
  ASSERT_EQ(RunMsgwav({"-q", "--hq", "g.flac", "full.tr"}, dir.path()).status, 0);
  const auto layout = [&](const std::string& name, const char* module) {
    ASSERT_EQ(Shell(dir, "mkdir -p " + name + "/bin " + name + "/lib/msgwav && cp '" MSGWAV_EXE "' " + name +
                             "/bin/ && cp '" + module + "' " + name + "/lib/msgwav/"),
              0);
  };
  layout("rate", MSGWAV_RATE_MODULE);
  layout("media", MSGWAV_MEDIA_MODULE);
  for (const std::string copy : {"rate", "media"}) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(Shell(dir, copy + "/bin/msgwav -q --to ulaw g.wav -o " + copy + ".ulaw"), 0);
    EXPECT_EQ(dir.Read(copy + ".ulaw"), dir.Read("full.ulaw"));
  }
  EXPECT_EQ(Shell(dir, "media/bin/msgwav -q --hq g.flac media.tr"), 0);
  EXPECT_EQ(dir.Read("media.tr"), dir.Read("full.tr"));
  EXPECT_EQ(Shell(dir, "rate/bin/msgwav -q --hq g.flac rate.tr 2>rate.err"), 1);
  EXPECT_THAT(dir.Read("rate.err"),
              HasSubstr("need " + dir.path() + "/rate/lib/msgwav/msgwav-media.so, which cannot be loaded"));

  // With neither, the engine still expands a µ-law WAV file's codes.
  ASSERT_EQ(Shell(dir, "sox g.wav -r 8000 -c 1 -e u-law u.wav && mkdir -p bare/bin && cp '" MSGWAV_EXE "' bare/bin/"), 0);
  ASSERT_EQ(RunMsgwav({"-q", "u.wav", "full.mb"}, dir.path()).status, 0);
  EXPECT_EQ(Shell(dir, "bare/bin/msgwav -q u.wav bare.mb"), 0);
  EXPECT_EQ(dir.Read("bare.mb"), dir.Read("full.mb"));
}

}  // namespace
