// The built msgwav program, run on small files made here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "input_pipe.h"
#include "run_msgwav.h"
#include "scratch_dir.h"
#include "temporary_output.h"
#include "utf8_files.h"
#include "wav_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// Three samples go in and two come out: one tr byte holding both (0x7A), or two mb bytes (0xFA for
// 1000, 0xD5 for 0). Many tests below compare with exactly these bytes, so a change here changes
// their expectations too.
const std::string kWav1000 = WavFile(1, 8000, {1000, 0, 0});

// What msgwav puts between a directory and a name it proposes.
#ifdef _WIN32
const std::string kSeparator = "\\";
#else
const std::string kSeparator = "/";
#endif

// One run in a fresh directory: the input's name and bytes, the arguments, and the file that must
// then exist with exactly outputBytes.
struct ConversionCase {
  std::string input;
  std::string inputBytes;
  std::vector<std::string> args;
  std::string output;
  std::string outputBytes;
  // Rows that leave this out demand an empty standard error, so an unexpected warning fails them.
  std::string err = {};
};

// Two channels near full scale, added, clip in every frame that goes out.
const std::string kLoudStereo = WavFile(2, 8000, {30000, 30000, 30000, 30000, 0, 0});
// 30000 + 30000 is past the 16-bit limit of 32767. The third frame, all zeros, does not go out, so
// both samples that do are clipped: 2 samples, 100.0 %.
const std::string kClipped =
    "msgwav: a.tr: the recording is too loud in places, and 100.0 % of the sound (2 samples) is distorted; "
    "--normalize evens out the loudness\n";

// Names give the kinds in either case of letters, and --from and --to take over where a name says
// nothing, as with rec.bin and out. The device bytes fix the sample sizes: one mb byte becomes one
// 16-bit sample (0xD5 gives 08 00, which is 8, and 0x55 gives F8 FF, which is -8), one tr byte
// becomes two. The two loud rows write the same 0x77; -q does not hold back the warning about
// clipping, while --strict does.
TEST(Msgwav, ConvertsEachWayToTheExactBytes) {
  const ConversionCase cases[] = {
      {"a.mb", Text({0xD5}), {"a.mb", "a.wav"}, "a.wav", Text(DeviceWavHeader(2)) + Text({0x08, 0x00})},
      {"a.MB", Text({0x55}), {"a.MB", "a.Wav"}, "a.Wav", Text(DeviceWavHeader(2)) + Text({0xF8, 0xFF})},
      {"a.tr",
       Text({0x70}),
       {"a.tr", "a.wav"},
       "a.wav",
       Text(DeviceWavHeader(4)) + Text({0x0B, 0x00, 0x0D, 0x00})},
      {"a.wav", kWav1000, {"a.wav", "a.tr"}, "a.tr", Text({0x7A})},
      {"A.WAV", kWav1000, {"A.WAV", "A.TR"}, "A.TR", Text({0x7A})},
      {"a.wav", kWav1000, {"a.wav", "a.mb"}, "a.mb", Text({0xFA, 0xD5})},
      {"rec.bin",
       Text({0xD5}),
       {"--from", "mb", "--to", "wav", "rec.bin", "-o", "out"},
       "out",
       Text(DeviceWavHeader(2)) + Text({0x08, 0x00})},
      {"a.wav", kWav1000, {"--to", "mb", "a.wav", "-o", "b.bin"}, "b.bin", Text({0xFA, 0xD5})},
      {"a.wav", kLoudStereo, {"-q", "a.wav", "a.tr"}, "a.tr", Text({0x77}), kClipped},
      {"a.wav", kLoudStereo, {"-q", "--strict", "a.wav", "a.tr"}, "a.tr", Text({0x77})},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ScratchDir dir;
    dir.Write(c.input, c.inputBytes);
    RunResult run = RunMsgwav(c.args, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(dir.Read(c.output), c.outputBytes);
    // The input and the output, and no temporary file beside them.
    EXPECT_EQ(dir.List().size(), 2u);
  }
}

// The expected text is compared byte for byte: a lone \r goes back to rewrite the progress line,
// \r\n ends it. An empty mb file is a valid input that still gets its 0% and its total time.
TEST(Msgwav, PrintsTheEngineLinesForOneFileAndNothingWithQ) {
  struct {
    std::string input, inputBytes, output, lines;
  } cases[] = {
      {"e.mb", "", "e.wav", "\r\nProgress: 0%\r\nTotal time: 0m 0s\r\n"},
      {"s.wav", kWav1000, "s.tr",
       "Sampling rate: 8000\r\n\r\nProgress: 0%\rProgress: 1%\r\nTotal time: 0m 0s\r\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.Write(c.input, c.inputBytes);
    RunResult loud = RunMsgwav({c.input, c.output}, dir.path());
    EXPECT_EQ(loud.out, c.lines);
    // The first run has already made the output, so without -f this one would be refused and would
    // print an error instead of nothing.
    RunResult quiet = RunMsgwav({"-q", "-f", c.input, c.output}, dir.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
  }
}

// Proposed names for tr and mb have their spaces turned into underscores and are cut to 12
// characters before the extension: "a message for you" becomes "a_message_fo". The first run's
// outputs are the second run's inputs.
TEST(Msgwav, ConvertsSeveralFilesToTheProposedNames) {
  ScratchDir dir;
  dir.MakeDirectory("in");
  dir.Write("in/a message for you.wav", kWav1000);
  dir.Write("in/b.WAV", kWav1000);
  // Only "in" has been made by the test; msgwav has to make "out" itself.
  RunResult toDevice =
      RunMsgwav({"--to", "tr", "-d", "out", "in/a message for you.wav", "in/b.WAV"}, dir.path());
  EXPECT_EQ(toDevice.status, 0);
  EXPECT_EQ(toDevice.out, "in/a message for you.wav -> out" + kSeparator + "a_message_fo.tr: ok\n" +
                              "in/b.WAV -> out" + kSeparator + "b.tr: ok\n");
  EXPECT_THAT(dir.List("out"), ElementsAre("a_message_fo.tr", "b.tr"));
  EXPECT_EQ(dir.Read("out/b.tr"), Text({0x7A}));

  // Beside each input, as given with "/" on every system.
  RunResult toWav = RunMsgwav({"--to", "wav", "out/a_message_fo.tr", "out/b.tr"}, dir.path());
  EXPECT_EQ(toWav.status, 0);
  EXPECT_EQ(toWav.out,
            "out/a_message_fo.tr -> out/a_message_fo.wav: ok\n"
            "out/b.tr -> out/b.wav: ok\n");
  // ElementsAre compares in order, so this and the other listings count on List giving the names
  // sorted.
  EXPECT_THAT(dir.List("out"), ElementsAre("a_message_fo.tr", "a_message_fo.wav", "b.tr", "b.wav"));
}

// "taken" is a file, so no directory can be made below it. The run has to stop there and not fall
// back to writing a.tr beside its input.
TEST(Msgwav, ADirectoryForTheOutputsThatCannotBeMadeConvertsNothing) {
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("taken", "a file");
  RunResult run = RunMsgwav({"--to", "tr", "-d", "taken/out", "a.wav"}, dir.path());
  EXPECT_EQ(run.status, 1);
  // What follows the colon is left unchecked; only the part that msgwav words itself is compared.
  EXPECT_THAT(run.err, testing::StartsWith("msgwav: cannot make the directory taken/out: "));
  EXPECT_THAT(dir.List(), ElementsAre("a.wav", "taken"));
}

#ifndef _WIN32
// The user's language is the first of LC_ALL, LC_MESSAGES and LANG that is
// set; --strict keeps the window's Russian whatever it is.
TEST(Msgwav, SpeaksTheLocalesLanguage) {
  // Both files stay in place for every row. bad.wav makes each run fail, so that a single run
  // shows the words for success and failure on standard output and an error on standard error.
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("bad.wav", "not a wav file");
  const std::string russian = "a.wav -> a.tr: готово\nbad.wav -> bad.tr: ошибка\n";
  const std::string english = "a.wav -> a.tr: ok\nbad.wav -> bad.tr: failed\n";
  const std::string russianError = "msgwav: Файл bad.wav не является файлом WAV.\n";
  const std::string englishError = "msgwav: File bad.wav is not a WAV file.\n";
  const struct {
    std::vector<std::string> locale;
    std::vector<std::string> options;
    // These are references to the four strings above, which must stay alive as long as the table
    // does.
    const std::string& out;
    const std::string& err;
  } cases[] = {
      {{"LANG=ru_RU.UTF-8"}, {}, russian, russianError},
      {{"LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8"}, {}, russian, russianError},
      {{"LC_ALL=en_GB.UTF-8", "LANG=ru_RU.UTF-8"}, {}, english, englishError},
      {{"LC_ALL=de_DE.UTF-8"}, {}, english, englishError},
      {{}, {}, english, englishError},
      {{"LANG=en_US.UTF-8"}, {"--strict"}, english, russianError},
  };
  // The rows show LC_MESSAGES winning over LANG, LC_ALL winning over LANG, and English for German
  // or for no locale at all. In the --strict row only the error is Russian; the status lines still
  // follow the locale.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.locale));
    std::vector<std::string> args = c.options;
    // From the second row on a.tr is already there, so -f is needed for the "ok" line to come out
    // the same each time.
    args.insert(args.end(), {"-f", "--to", "tr", "a.wav", "bad.wav"});
    RunResult run = RunMsgwavWithLocale(args, dir.path(), c.locale);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  // Usage errors are translated as well, and still end with 2, not with the 1 of a failed
  // conversion.
  RunResult usage = RunMsgwavWithLocale({"a.tr", "b.mb"}, dir.path(), {"LANG=ru_RU.UTF-8"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_THAT(usage.err, testing::StartsWith("msgwav: нельзя преобразовать a.tr из tr в mb"));
}
#endif

// The names hold Cyrillic but the messages stay English: the language comes from the locale, not
// from the files. A Cyrillic name gets the same treatment as a Latin one, its space becoming an
// underscore.
TEST(Msgwav, ConvertsFilesWithCyrillicNamesAndSaysSoInUtf8) {
  ScratchDir dir;
  dir.Write("привет мир.wav", kWav1000);
  dir.Write("ошибка.wav", "not a wav file");
  RunResult run = RunMsgwav({"--to", "tr", "привет мир.wav", "ошибка.wav"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "привет мир.wav -> привет_мир.tr: ok\n"
            "ошибка.wav -> ошибка.tr: failed\n");
  EXPECT_EQ(run.err, "msgwav: File ошибка.wav is not a WAV file.\n");
  EXPECT_EQ(dir.Read("привет_мир.tr"), Text({0x7A}));
  // The order is that of the UTF-8 bytes: the space (0x20) in the input's name sorts before the
  // underscore (0x5F) in the output's.
  EXPECT_THAT(dir.List(), ElementsAre("ошибка.wav", "привет мир.wav", "привет_мир.tr"));
}

// Two workers may finish in any order, yet both streams must follow the order of the arguments.
// One failure makes the status 1 without stopping the files after it.
TEST(Msgwav, ReportsEachFileOfABatchInOrder) {
  ScratchDir dir;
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
  // Cut to 12 characters, long_message_1 and long_message_2 both become long_message. The earlier
  // input gets the name and the later one is refused, whichever worker would have been quicker.
  EXPECT_EQ(run.err,
            "msgwav: File bad.wav is not a WAV file.\n"
            "msgwav: long_message.mb is also the output for long_message_1.wav; convert one of "
            "them with -o\n");
  EXPECT_EQ(dir.Read("long_message.mb"), Text({0xFA, 0xD5}));
  // A failed input must not leave an empty or partial output.
  EXPECT_FALSE(dir.Exists("bad.mb"));
}

// A few seconds of varied sound at rates that take every path of the engine.
std::string TestSound(std::uint16_t channels, std::uint32_t rate, int seed) {
  // rate * channels / 4 values make about a quarter of a second: 2000 samples for 8000 Hz in one
  // channel.
  std::vector<std::int16_t> samples(rate * channels / 4);
  // The seed starts a small generator whose 32-bit arithmetic wraps, so a seed gives the same
  // sound on every system and in every run.
  std::uint32_t x = seed;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    x = x * 1103515245u + 12345u;
    // A sawtooth from -16000 to 15984 plus noise from 0 to 4095 stays at or below 20079, inside 16
    // bits. The sum is unsigned, so values below zero wrap around and the cast to 16 bits brings
    // them back as negative numbers.
    samples[i] = static_cast<std::int16_t>(((i * 37) % 2000) * 16 - 16000 + (x >> 20));
  }
  return WavFile(channels, rate, samples);
}

// Both runs get the same six inputs and differ only in -j and in the directory, so any difference
// between the outputs comes from converting in parallel, for instance from state shared between
// two conversions.
TEST(Msgwav, ParallelRunsWriteTheSameFilesAsOneAtATime) {
  ScratchDir dir;
  std::vector<std::string> args = {"--to", "tr", "-q"};
  const std::uint32_t rates[] = {8000, 11025, 16000, 22050, 44100, 48000};
  for (int i = 0; i < 6; ++i) {
    std::string name = "in" + std::to_string(i) + ".wav";
    // Mono and stereo take turns: 8000 Hz has one channel, 11025 Hz two, 16000 Hz one again.
    dir.Write(name, TestSound(1 + i % 2, rates[i], i));
    args.push_back(name);
  }
  dir.MakeDirectory("one");
  dir.MakeDirectory("two");
  std::vector<std::string> one = args, two = args;
  one.insert(one.end(), {"-j", "1", "-d", "one"});
  two.insert(two.end(), {"-j", "2", "-d", "two"});
  ASSERT_EQ(RunMsgwav(one, dir.path()).status, 0);
  ASSERT_EQ(RunMsgwav(two, dir.path()).status, 0);
  // The lists must agree before the contents are compared, as the loop below goes through the
  // names in "one" alone.
  ASSERT_EQ(dir.List("one"), dir.List("two"));
  ASSERT_EQ(dir.List("one").size(), 6u);
  for (const std::string& name : dir.List("one")) {
    SCOPED_TRACE(name);
    // Two outputs that are both empty would also be equal; this rules that out.
    EXPECT_GT(dir.Read("one/" + name).size(), 100u);
    EXPECT_EQ(dir.Read("one/" + name), dir.Read("two/" + name));
  }
}

TEST(Msgwav, ReplacesAnExistingOutputOnlyWithF) {
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("a.tr", "old");
#ifndef _WIN32
  // Permissions set by hand, so that the check after the forced run can tell whether the
  // replacement took over the old file's mode.
  chmod((dir / "a.tr").c_str(), 0640);
#endif
  RunResult refused = RunMsgwav({"a.wav", "a.tr"}, dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "msgwav: a.tr already exists; -f replaces it\n");
  // A refusal leaves the old bytes untouched, so the forced run below starts from the same file.
  EXPECT_EQ(dir.Read("a.tr"), "old");

  RunResult forced = RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path());
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(dir.Read("a.tr"), Text({0x7A}));
#ifndef _WIN32
  struct stat st;
  ASSERT_EQ(stat((dir / "a.tr").c_str(), &st), 0);
  // 07777 drops the file type from st_mode and keeps the permission bits, which must be those set
  // before the run.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
  EXPECT_THAT(dir.List(), ElementsAre("a.tr", "a.wav"));
}

// Checking for an existing output at the start is not enough, since another program can make one
// during the conversion. The output must be checked again when the finished file is put in place:
// without -f the newcomer stays, with -f it is replaced.
TEST(Msgwav, LeavesAnOutputThatAppearsWhileItConvertsAloneWithoutF) {
  struct {
    std::vector<std::string> options;
    int status;
    std::string err;
    // What out.mb holds at the end. The 2000 bytes sent are 1000 silent samples, and as with
    // kWav1000 one fewer comes out: 999 bytes of 0xD5.
    std::string output;
  } cases[] = {
      {{}, 1, "msgwav: out.mb already exists; -f replaces it\n", "newcomer"},
      {{"-f"}, 0, "", std::string(999, '\xD5')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    ScratchDir dir;
    // msgwav reads the first half and waits there, its temporary output open,
    // while another program makes the output.
    InputPipe input(dir, "in.wav");
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-q", input.path(), "out.mb"});
    MsgwavProcess msgwav(args, dir.path());
    ASSERT_TRUE(input.Write(Text(DeviceWavHeader(2000)) + std::string(1000, '\0')));
    // The order matters: the temporary file shows that msgwav is past its first look at the
    // output. Were out.mb written earlier, the run could be refused at the start and the late case
    // would go untested.
    ASSERT_TRUE(WaitForTemporaryFile(dir, "out.mb"));
    dir.Write("out.mb", "newcomer");
    // The rest of the 2000 bytes the header announced, so that the conversion itself succeeds and
    // only the existing output decides the result.
    ASSERT_TRUE(input.Write(std::string(1000, '\0')));
    input.Close();
    RunResult run = msgwav.Wait();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(dir.Read("out.mb"), c.output);
    EXPECT_FALSE(HasTemporaryFile(dir, "out.mb"));
  }
}

#ifndef _WIN32
// Runs as an ordinary user because permission bits do not hold root back, and the tests may be run
// as root.
TEST(Msgwav, LeavesFilesAndDirectoriesItMayNotWriteAsTheyAre) {
  ScratchDir dir;
  // The ordinary user can make and rename files here. Renaming a finished file over a.tr would
  // therefore work in spite of its 0444, and msgwav has to respect the file's own mode by itself.
  chmod(dir.path().c_str(), 0777);
  dir.Write("a.wav", kWav1000);
  dir.Write("a.tr", "old");
  chmod((dir / "a.tr").c_str(), 0444);
  mkdir((dir / "ro").c_str(), 0555);

  // Without -f the existing file is the reason given, even though it could not be written either.
  RunResult skipped = RunMsgwav({"a.wav", "a.tr"}, dir.path(), RunAs::OrdinaryUser);
  EXPECT_EQ(skipped.status, 1);
  EXPECT_EQ(skipped.err, "msgwav: a.tr already exists; -f replaces it\n");
  RunResult refused = RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path(), RunAs::OrdinaryUser);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "msgwav: Cannot open file a.tr.\n");
  // A new file needs a writable directory, so here the message names the folder as well.
  RunResult noDirectory = RunMsgwav({"a.wav", "ro/a.tr"}, dir.path(), RunAs::OrdinaryUser);
  EXPECT_EQ(noDirectory.status, 1);
  EXPECT_EQ(noDirectory.err, "msgwav: Cannot open file ro/a.tr. The folder ro/ cannot be written to.\n");

  EXPECT_EQ(dir.Read("a.tr"), "old");
  EXPECT_THAT(dir.List(), ElementsAre("a.tr", "a.wav", "ro"));
  EXPECT_THAT(dir.List("ro"), IsEmpty());
}

TEST(Msgwav, CreatesANewOutputAsFopenWould) {
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  // The program started next inherits this mask. A new file asks for 0666, and 0666 without the
  // bits of 027 is 0640. The mask is put back right after the run, as it applies to the whole test
  // process.
  mode_t mask = umask(027);
  RunResult run = RunMsgwav({"a.wav", "a.tr"}, dir.path());
  umask(mask);
  EXPECT_EQ(run.status, 0);
  struct stat st;
  ASSERT_EQ(stat((dir / "a.tr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
#endif

// --from mb makes m.wav a usable input for a wav output, so the kinds are no reason to refuse, and
// -f rules out the refusal for an existing file. What remains is that both names lead to one file,
// and writing it would destroy the input.
TEST(Msgwav, RefusesToWriteOverItsInputHoweverSpelled) {
  ScratchDir dir;
  dir.MakeDirectory("sub");
  const std::string input = Text({0xD5, 0x55});
  dir.Write("m.wav", input);
  // The existing file comes first, the new link second. No comparison of path text can match
  // hard.wav with m.wav; only the identity of the file can.
  std::filesystem::create_hard_link(PathFromUtf8(dir / "m.wav"), PathFromUtf8(dir / "hard.wav"));
  std::vector<std::string> outputs = {"m.wav", "./m.wav", "sub/../m.wav", "hard.wav"};
#ifdef _WIN32
  // Windows' file systems ignore case, and "\\" separates as "/" does.
  outputs.insert(outputs.end(), {"M.WAV", ".\\m.wav", "sub\\..\\m.Wav"});
  const std::vector<std::string> files = {"hard.wav", "m.wav", "sub"};
#else
  // The link's target is read relative to the link's own directory, so the bare name is right.
  symlink("m.wav", (dir / "link.wav").c_str());
  outputs.push_back("link.wav");
  const std::vector<std::string> files = {"hard.wav", "link.wav", "m.wav", "sub"};
#endif
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    RunResult run = RunMsgwav({"-f", "--from", "mb", "m.wav", output}, dir.path());
    EXPECT_EQ(run.status, 1);
    // The output is named as the user spelled it, not in a resolved form.
    EXPECT_EQ(run.err, "msgwav: File " + output + " is named both as the input and as the output.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Read("m.wav"), input);
    EXPECT_THAT(dir.List(), ElementsAreArray(files));
  }
}

#ifndef _WIN32
// Renaming a finished file over a.tr would replace the link and leave target.tr old. Both are
// checked: the new bytes are in the target, and the link is still a link.
TEST(Msgwav, WritesThroughASymlinkedOutput) {
  ScratchDir dir;
  dir.Write("a.wav", kWav1000);
  dir.Write("target.tr", "old");
  symlink("target.tr", (dir / "a.tr").c_str());
  EXPECT_EQ(RunMsgwav({"-f", "a.wav", "a.tr"}, dir.path()).status, 0);
  EXPECT_EQ(dir.Read("target.tr"), Text({0x7A}));
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the target.
  ASSERT_EQ(lstat((dir / "a.tr").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}
#endif

// The input lies in "sub" so that the top directory shows just what the run leaves there: nothing
// at first, then the untouched old output. -f permits a replacement, but only by a finished
// conversion.
TEST(Msgwav, AFailedConversionLeavesNoFileAndKeepsTheOldOne) {
  ScratchDir dir;
  dir.MakeDirectory("sub");
  dir.Write("sub/x.wav", "RIFF but not a wav file");
  RunResult fresh = RunMsgwav({"sub/x.wav", "x.tr"}, dir.path());
  EXPECT_EQ(fresh.status, 1);
  // This error gives the file's name without its directory, unlike the "not found" errors, which
  // repeat the path as given.
  EXPECT_EQ(fresh.err, "msgwav: File x.wav is not a WAV file.\n");
  EXPECT_THAT(dir.List(), ElementsAre("sub"));

  dir.Write("x.tr", "old");
  RunResult forced = RunMsgwav({"-f", "sub/x.wav", "x.tr"}, dir.path());
  EXPECT_EQ(forced.status, 1);
  EXPECT_EQ(dir.Read("x.tr"), "old");
  EXPECT_THAT(dir.List(), ElementsAre("sub", "x.tr"));
}

// A failure leaves the engine's progress line open; the error goes on a line
// of its own, wherever the two streams meet, and no empty line comes before
// an error when no progress line was open.
TEST(Msgwav, PrintsAnErrorOnALineOfItsOwnAfterTheProgressLine) {
  ScratchDir dir;
  const std::string whole = WavFile(1, 8000, std::vector<std::int16_t>(4000, 1000));
  // The header still announces 4000 samples while about half the file is there, so the conversion
  // starts, reaches 48% and only then fails, with the progress line open.
  dir.Write("cut.wav", whole.substr(0, whole.size() / 2));
  dir.Write("x.wav", "RIFF but not a wav file");
  const std::string damaged = "msgwav: File cut.wav is damaged.\n";

  RunResult joined = RunMsgwavJoined({"cut.wav", "cut.tr"}, dir.path());
  EXPECT_EQ(joined.status, 1);
  EXPECT_THAT(joined.out, testing::StartsWith("Sampling rate: 8000\r\n\r\nProgress: 0%"));
  // The \r\n before the error is what closes the open progress line.
  EXPECT_THAT(joined.out, testing::EndsWith("\rProgress: 48%\r\n" + damaged));

  // Towards standard output, the progress lines and the error share standard error.
  RunResult piped = RunMsgwav({"--to", "tr", "cut.wav", "-o", "-"}, dir.path());
  EXPECT_EQ(piped.status, 1);
  EXPECT_THAT(piped.err, testing::EndsWith("\rProgress: 48%\r\n" + damaged));

  RunResult early = RunMsgwavJoined({"x.wav", "x.tr"}, dir.path());
  EXPECT_EQ(early.status, 1);
  // x.wav fails before any progress is printed, so the error must be the whole output, with no
  // line break in front.
  EXPECT_EQ(early.out, "msgwav: File x.wav is not a WAV file.\n");
}

#ifndef _WIN32
TEST(Msgwav, AnInterruptedConversionLeavesNoFileBehind) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    // The input is a pipe: msgwav reads what has been written and waits
    // there for the rest, its temporary output open, until the signal.
    InputPipe input(dir, "in.wav");
    MsgwavProcess msgwav({input.path(), "out.mb"}, dir.path());
    // The header promises 1048576 bytes and 2000 come, so msgwav cannot finish before the signal
    // reaches it.
    ASSERT_TRUE(input.Write(Text(DeviceWavHeader(1 << 20)) + std::string(2000, '\x10')));
    EXPECT_TRUE(WaitForTemporaryFile(dir, "out.mb"));
    // The input pipe and the temporary output; out.mb itself does not exist yet.
    EXPECT_EQ(dir.List().size(), 2u);
    msgwav.Signal(signal);
    input.Close();  // a msgwav that went on would see the end and stop anyway
    // 128 plus the signal's number is how shells report a program ended by a signal: 130 for
    // SIGINT, 143 for SIGTERM.
    EXPECT_EQ(msgwav.Wait().status, 128 + signal);
    EXPECT_THAT(dir.List(), ElementsAre("in.wav"));
  }
}
#endif

// A directory given as the input counts as not found, and one given as the output cannot be
// opened. The listing is the same after each row, so no run has made m.tr or a missing folder.
TEST(Msgwav, ReportsWhatStopsAConversionBeforeItStarts) {
  ScratchDir dir;
  dir.MakeDirectory("folder.wav");
  dir.MakeDirectory("folder.tr");
  dir.Write("a.wav", kWav1000);
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"missing.wav", "m.tr"}, "msgwav: File missing.wav not found.\n"},
      {{"./folder.wav", "m.tr"}, "msgwav: File ./folder.wav not found.\n"},
      {{"a.wav", "folder.tr"}, "msgwav: Cannot open file folder.tr.\n"},
      {{"a.wav", "no/such/dir/m.tr"},
       "msgwav: Cannot open file no/such/dir/m.tr. The folder no/such/dir/ does not exist.\n"},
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
  ScratchDir dir;
  dir.Write("a.mb", Text({0xD5}));
#ifdef _WIN32
  const std::string null_device = "NUL";
#else
  const std::string null_device = "/dev/null";
  // Writes to /dev/full fail as on a full disk. The device exists already and no -f is given, so a
  // device must not be refused as an existing output.
  RunResult full = RunMsgwav({"--to", "wav", "a.mb", "-o", "/dev/full"}, dir.path());
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "msgwav: Error writing file full.\n");
#endif
  RunResult null = RunMsgwav({"-q", "--to", "wav", "a.mb", "-o", null_device}, dir.path());
  EXPECT_EQ(null.status, 0);
  EXPECT_EQ(null.err, "");
  // Output for a device goes straight to it: neither a temporary file nor an output appears here.
  EXPECT_THAT(dir.List(), ElementsAre("a.mb"));
}

// Status 2 sets a wrong command line apart from a failed conversion, which gives 1. Help and
// version go to standard output, and none of these runs makes a file.
TEST(Msgwav, ExitsWithTwoOnUsageErrorsAndZeroForHelpAndVersion) {
  ScratchDir dir;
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
