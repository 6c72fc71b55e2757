// The built msgwav program, run on small files made here.
#include <gmock/gmock.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>
#include <string>
#include <vector>

#include "run_msgwav.h"
#include "test_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kWav1000 = WavFile(1, 8000, {1000, 0, 0});

struct ConversionCase {
  std::string input;
  std::string inputBytes;
  std::vector<std::string> args;
  std::string output;
  std::string outputBytes;
};

TEST(Msgwav, ConvertsEachWayToTheExactBytes) {
  const ConversionCase cases[] = {
      {"a.mb", Bytes({0xD5}), {"a.mb", "a.wav"}, "a.wav", DeviceWavHeader(2) + Bytes({0x08, 0x00})},
      {"a.MB", Bytes({0x55}), {"a.MB", "a.Wav"}, "a.Wav", DeviceWavHeader(2) + Bytes({0xF8, 0xFF})},
      {"a.tr",
       Bytes({0x70}),
       {"a.tr", "a.wav"},
       "a.wav",
       DeviceWavHeader(4) + Bytes({0x0B, 0x00, 0x0D, 0x00})},
      {"a.wav", kWav1000, {"a.wav", "a.tr"}, "a.tr", Bytes({0x7A})},
      {"A.WAV", kWav1000, {"A.WAV", "A.TR"}, "A.TR", Bytes({0x7A})},
      {"a.wav", kWav1000, {"a.wav", "a.mb"}, "a.mb", Bytes({0xFA, 0xD5})},
      {"rec.bin",
       Bytes({0xD5}),
       {"--from", "mb", "--to", "wav", "rec.bin", "-o", "out"},
       "out",
       DeviceWavHeader(2) + Bytes({0x08, 0x00})},
      {"a.wav", kWav1000, {"--to", "mb", "a.wav", "-o", "b.bin"}, "b.bin", Bytes({0xFA, 0xD5})},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    TestDir dir;
    dir.Write(c.input, c.inputBytes);
    RunResult run = RunMsgwav(c.args, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Read(c.output), c.outputBytes);
    EXPECT_EQ(dir.List().size(), 2u);
  }
}

TEST(Msgwav, PrintsTheEngineLinesForOneFileAndNothingWithQ) {
  struct {
    std::string input, inputBytes, output, lines;
  } cases[] = {
      {"e.mb", "", "e.wav", "\r\nProgress: 0%\r\nTotal time: 0m 0s\r\n"},
      {"s.wav", kWav1000, "s.tr",
       "Sampling rate: 8000\r\n\r\nProgress: 0%\rProgress: 1%\r\nTotal time: 0m 0s\r\n"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    dir.Write(c.input, c.inputBytes);
    RunResult loud = RunMsgwav({c.input, c.output}, dir.path());
    EXPECT_EQ(loud.out, c.lines);
    RunResult quiet = RunMsgwav({"-q", "-f", c.input, c.output}, dir.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
  }
}

TEST(Msgwav, ConvertsSeveralFilesToTheProposedNames) {
  TestDir dir;
  mkdir((dir / "in").c_str(), 0777);
  mkdir((dir / "out").c_str(), 0777);
  dir.Write("in/a message for you.wav", kWav1000);
  dir.Write("in/b.WAV", kWav1000);
  RunResult toDevice =
      RunMsgwav({"--to", "tr", "-d", "out", "in/a message for you.wav", "in/b.WAV"}, dir.path());
  EXPECT_EQ(toDevice.status, 0);
  EXPECT_EQ(toDevice.out,
            "in/a message for you.wav -> out/a_message_fo.tr: ok\n"
            "in/b.WAV -> out/b.tr: ok\n");
  EXPECT_THAT(dir.List("out"), ElementsAre("a_message_fo.tr", "b.tr"));
  EXPECT_EQ(dir.Read("out/b.tr"), Bytes({0x7A}));

  RunResult toWav = RunMsgwav({"--to", "wav", "out/a_message_fo.tr", "out/b.tr"}, dir.path());
  EXPECT_EQ(toWav.status, 0);
  EXPECT_THAT(dir.List("out"), ElementsAre("a_message_fo.tr", "a_message_fo.wav", "b.tr", "b.wav"));
}

TEST(Msgwav, ReportsEachFileOfABatchInOrder) {
  TestDir dir;
  dir.Write("good.wav", kWav1000);
  dir.Write("bad.wav", "not a wav file");
  dir.Write("long_message_1.wav", kWav1000);
  dir.Write("long_message_2.wav", kWav1000);
  RunResult run =
      RunMsgwav({"--to", "mb", "-j", "2", "bad.wav", "good.wav", "long_message_1.wav", "long_message_2.wav"},
                dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "bad.wav -> bad.mb: failed\n"
            "good.wav -> good.mb: ok\n"
            "long_message_1.wav -> long_message.mb: ok\n"
            "long_message_2.wav -> long_message.mb: failed\n");
  EXPECT_EQ(run.err,
            "msgwav: Файл bad.wav не является файлом WAV.\n"
            "msgwav: long_message.mb is also the output for long_message_1.wav; convert one of "
            "them with -o\n");
  EXPECT_EQ(dir.Read("long_message.mb"), Bytes({0xFA, 0xD5}));
  EXPECT_FALSE(dir.Exists("bad.mb"));
}

// A few seconds of varied sound at rates that take every path of the engine.
std::string TestSound(std::uint16_t channels, std::uint32_t rate, int seed) {
  std::vector<std::int16_t> samples(rate * channels / 4);
  std::uint32_t x = seed;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    x = x * 1103515245u + 12345u;
    samples[i] = static_cast<std::int16_t>(((i * 37) % 2000) * 16 - 16000 + (x >> 20));
  }
  return WavFile(channels, rate, samples);
}

TEST(Msgwav, ParallelRunsWriteTheSameFilesAsOneAtATime) {
  TestDir dir;
  std::vector<std::string> args = {"--to", "tr", "-q"};
  const std::uint32_t rates[] = {8000, 11025, 16000, 22050, 44100, 48000};
  for (int i = 0; i < 6; ++i) {
    std::string name = "in" + std::to_string(i) + ".wav";
    dir.Write(name, TestSound(1 + i % 2, rates[i], i));
    args.push_back(name);
  }
  mkdir((dir / "one").c_str(), 0777);
  mkdir((dir / "two").c_str(), 0777);
  std::vector<std::string> one = args, two = args;
  one.insert(one.end(), {"-j", "1", "-d", "one"});
  two.insert(two.end(), {"-j", "2", "-d", "two"});
  ASSERT_EQ(RunMsgwav(one, dir.path()).status, 0);
  ASSERT_EQ(RunMsgwav(two, dir.path()).status, 0);
  ASSERT_EQ(dir.List("one"), dir.List("two"));
  ASSERT_EQ(dir.List("one").size(), 6u);
  for (const std::string& name : dir.List("one")) {
    SCOPED_TRACE(name);
    EXPECT_GT(dir.Read("one/" + name).size(), 100u);
    EXPECT_EQ(dir.Read("one/" + name), dir.Read("two/" + name));
  }
}

TEST(Msgwav, ReplacesAnExistingOutputOnlyWithF) {
  TestDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("a.tr", "old");
  chmod((dir / "a.tr").c_str(), 0640);
  RunResult refused = RunMsgwav({"a.wav", "a.tr"}, dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "msgwav: a.tr already exists; -f replaces it\n");
  EXPECT_EQ(dir.Read("a.tr"), "old");

  RunResult forced = RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path());
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(dir.Read("a.tr"), Bytes({0x7A}));
  struct stat st;
  ASSERT_EQ(stat((dir / "a.tr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_THAT(dir.List(), ElementsAre("a.tr", "a.wav"));
}

TEST(Msgwav, LeavesFilesAndDirectoriesItMayNotWriteAsTheyAre) {
  TestDir dir;
  chmod(dir.path().c_str(), 0777);
  dir.Write("a.wav", kWav1000);
  dir.Write("a.tr", "old");
  chmod((dir / "a.tr").c_str(), 0444);
  mkdir((dir / "ro").c_str(), 0555);

  RunResult skipped = RunMsgwav({"a.wav", "a.tr"}, dir.path(), RunAs::OrdinaryUser);
  EXPECT_EQ(skipped.status, 1);
  EXPECT_EQ(skipped.err, "msgwav: a.tr already exists; -f replaces it\n");
  RunResult refused = RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path(), RunAs::OrdinaryUser);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "msgwav: Не удается открыть файл a.tr.\n");
  RunResult noDirectory = RunMsgwav({"a.wav", "ro/a.tr"}, dir.path(), RunAs::OrdinaryUser);
  EXPECT_EQ(noDirectory.status, 1);
  EXPECT_EQ(noDirectory.err, "msgwav: Не удается открыть файл ro/a.tr.\n");

  EXPECT_EQ(dir.Read("a.tr"), "old");
  EXPECT_THAT(dir.List(), ElementsAre("a.tr", "a.wav", "ro"));
  EXPECT_THAT(dir.List("ro"), IsEmpty());
}

TEST(Msgwav, CreatesANewOutputAsFopenWould) {
  TestDir dir;
  dir.Write("a.wav", kWav1000);
  mode_t mask = umask(027);
  RunResult run = RunMsgwav({"a.wav", "a.tr"}, dir.path());
  umask(mask);
  EXPECT_EQ(run.status, 0);
  struct stat st;
  ASSERT_EQ(stat((dir / "a.tr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Msgwav, RefusesToWriteOverItsInputHoweverSpelled) {
  TestDir dir;
  mkdir((dir / "sub").c_str(), 0777);
  const std::string input = Bytes({0xD5, 0x55});
  dir.Write("m.wav", input);
  symlink("m.wav", (dir / "link.wav").c_str());
  link((dir / "m.wav").c_str(), (dir / "hard.wav").c_str());
  for (std::string output : {"m.wav", "./m.wav", "sub/../m.wav", "link.wav", "hard.wav"}) {
    SCOPED_TRACE(output);
    RunResult run = RunMsgwav({"-f", "--from", "mb", "m.wav", output}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "msgwav: Файл " + output + " указан и как исходный, и как конвертированный.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Read("m.wav"), input);
    EXPECT_THAT(dir.List(), ElementsAre("hard.wav", "link.wav", "m.wav", "sub"));
  }
}

TEST(Msgwav, WritesThroughASymlinkedOutput) {
  TestDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("target.tr", "old");
  symlink("target.tr", (dir / "a.tr").c_str());
  EXPECT_EQ(RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path()).status, 0);
  EXPECT_EQ(dir.Read("target.tr"), Bytes({0x7A}));
  struct stat st;
  ASSERT_EQ(lstat((dir / "a.tr").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(Msgwav, AFailedConversionLeavesNoFileAndKeepsTheOldOne) {
  TestDir dir;
  mkdir((dir / "sub").c_str(), 0777);
  dir.Write("sub/x.wav", "RIFF but not a wav file");
  RunResult fresh = RunMsgwav({"sub/x.wav", "x.tr"}, dir.path());
  EXPECT_EQ(fresh.status, 1);
  EXPECT_EQ(fresh.err, "msgwav: Файл x.wav не является файлом WAV.\n");
  EXPECT_THAT(dir.List(), ElementsAre("sub"));

  dir.Write("x.tr", "old");
  RunResult forced = RunMsgwav({"-f", "sub/x.wav", "x.tr"}, dir.path());
  EXPECT_EQ(forced.status, 1);
  EXPECT_EQ(dir.Read("x.tr"), "old");
  EXPECT_THAT(dir.List(), ElementsAre("sub", "x.tr"));
}

TEST(Msgwav, AnInterruptedConversionLeavesNoFileBehind) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    TestDir dir;
    // The input is a pipe: msgwav reads what has been written and waits
    // there for the rest, its temporary output open, until the signal.
    ASSERT_EQ(mkfifo((dir / "in.wav").c_str(), 0600), 0);
    MsgwavProcess msgwav({"in.wav", "out.mb"}, dir.path());
    int pipe = open((dir / "in.wav").c_str(), O_WRONLY);
    ASSERT_GE(pipe, 0);
    std::string start = DeviceWavHeader(1 << 20) + std::string(2000, '\x10');
    ASSERT_EQ(write(pipe, start.data(), start.size()), static_cast<ssize_t>(start.size()));

    auto hasTemporary = [&dir] { return dir.List().size() == 2; };
    for (int waited = 0; !hasTemporary() && waited < 10000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(hasTemporary());
    msgwav.Signal(signal);
    close(pipe);  // a msgwav that went on would see the end and stop anyway
    EXPECT_EQ(msgwav.Wait().status, 128 + signal);
    EXPECT_THAT(dir.List(), ElementsAre("in.wav"));
  }
}

TEST(Msgwav, ReportsWhatStopsAConversionBeforeItStarts) {
  TestDir dir;
  mkdir((dir / "folder.wav").c_str(), 0777);
  mkdir((dir / "folder.tr").c_str(), 0777);
  dir.Write("a.wav", kWav1000);
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"missing.wav", "m.tr"}, "msgwav: Файл missing.wav не найден.\n"},
      {{"./folder.wav", "m.tr"}, "msgwav: Файл ./folder.wav не найден.\n"},
      {{"a.wav", "folder.tr"}, "msgwav: Не удается открыть файл folder.tr.\n"},
      {{"a.wav", "no/such/dir/m.tr"}, "msgwav: Не удается открыть файл no/such/dir/m.tr.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    RunResult run = RunMsgwav(c.args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_THAT(dir.List(), ElementsAre("a.wav", "folder.tr", "folder.wav"));
  }
}

TEST(Msgwav, WritesStraightIntoDevicesAndReportsAFullOne) {
  TestDir dir;
  dir.Write("a.mb", Bytes({0xD5}));
  RunResult full = RunMsgwav({"--to", "wav", "a.mb", "-o", "/dev/full"}, dir.path());
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "msgwav: Ошибка записи в файл full.\n");
  RunResult null = RunMsgwav({"-q", "--to", "wav", "a.mb", "-o", "/dev/null"}, dir.path());
  EXPECT_EQ(null.status, 0);
  EXPECT_EQ(null.err, "");
  EXPECT_THAT(dir.List(), ElementsAre("a.mb"));
}

TEST(Msgwav, ExitsWithTwoOnUsageErrorsAndZeroForHelpAndVersion) {
  TestDir dir;
  RunResult usage = RunMsgwav({"a.tr", "b.mb"}, dir.path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_THAT(usage.err, HasSubstr("msgwav: cannot convert a.tr from tr to mb"));
  EXPECT_EQ(RunMsgwav({"--no-such-option"}, dir.path()).status, 2);

  RunResult help = RunMsgwav({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("Usage:"));
  RunResult version = RunMsgwav({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "msgwav " MSGWAV_VERSION "\n");
  EXPECT_THAT(dir.List(), IsEmpty());
}

}  // namespace
