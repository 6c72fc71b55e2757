/*
 * Checks, within the test process, how a command line becomes a list of conversion jobs or a
 * refusal, and how jobs that would get in each other's way are found. Parse runs the parser with
 * its two output streams caught in strings; ExpectJobs builds on it for command lines that must be
 * accepted, and the refusal tests look at the status and the text instead. The clash tests skip
 * the parser and build their jobs by hand. Which rows apply depends on the system, for path rules,
 * and on whether the build has media support, which changes the names and kinds that are accepted.
 */
#include "options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch.h"
#include "conversion.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// What one call left behind. When result.options is empty the program is to end with
// result.exitStatus, which is 0 after --help and --version, so an empty value alone does not mean
// an error.
struct Parsed {
  ParseResult result;
  std::string out;
  std::string err;
};

// The parser writes to the streams it is given, so the text meant for the user can be compared
// without starting a program.
Parsed Parse(const std::vector<std::string>& args, Language language = Language::English) {
  std::ostringstream out, err;
  ParseResult result = ParseCommandLine(args, out, err, language);
  return {std::move(result), out.str(), err.str()};
}

// Keeps the tables below to one short line a job. A row without settings expects the default ones,
// so a switch that was turned on by mistake makes the comparison fail.
Job J(std::string input, std::string output, Format from, Format to, Settings settings = {}) {
  return {std::move(input), std::move(output), {from, to, settings}};
}

// A command line and the jobs it must give, in the order of its inputs.
struct JobsCase {
  std::vector<std::string> args;
  std::vector<Job> jobs;
};

// The command line parses, silently, into exactly these jobs.
void ExpectJobs(const JobsCase& c) {
  // Names the arguments in a failure, which would otherwise point to this function for every row.
  SCOPED_TRACE(testing::PrintToString(c.args));
  Parsed p = Parse(c.args);
  // Stops before empty options are read. It leaves only this function, so the caller's loop goes
  // on with the next row.
  ASSERT_TRUE(p.result.options) << p.err;
  EXPECT_EQ(p.result.options->jobs, c.jobs);
  // An accepted command line prints nothing on either stream.
  EXPECT_EQ(p.out + p.err, "");
}

// Kinds come from the extensions in either case of letters, but --from and --to win over them:
// out.mb after --to tr is written as tr. Where no output is named, one is proposed beside the
// input or in the -d directory.
TEST(ParseCommandLine, TurnsArgumentsIntoJobs) {
  // Only the last part of a path is looked at for the extension, so the dot in "d.x" stays. "-d /"
  // gives "/a.wav" without a second slash, and after "--" a name may begin with a dash. Names are
  // cut to 12 characters for flac as for tr, but flac keeps the spaces: "a message fo.flac"
  // against "a_message_fo.tr".
  const JobsCase cases[] = {
      {{"a.wav", "b.tr"}, {J("a.wav", "b.tr", Format::Wav, Format::Tr)}},
      {{"dir/A.WAV", "B.Mb"}, {J("dir/A.WAV", "B.Mb", Format::Wav, Format::Mb)}},
      {{"a.TR", "b.wav"}, {J("a.TR", "b.wav", Format::Tr, Format::Wav)}},
      {{"a.mb", "b.WAV"}, {J("a.mb", "b.WAV", Format::Mb, Format::Wav)}},
      {{"--from", "tr", "rec.bin", "out.wav"}, {J("rec.bin", "out.wav", Format::Tr, Format::Wav)}},
      {{"--to", "MB", "in.wav", "-o", "out.bin"}, {J("in.wav", "out.bin", Format::Wav, Format::Mb)}},
      {{"--to", "tr", "in.wav", "-o", "out.mb"}, {J("in.wav", "out.mb", Format::Wav, Format::Tr)}},
      {{"--to", "tr", "d/a message for you.wav", "x.WAV"},
       {J("d/a message for you.wav", "d/a_message_fo.tr", Format::Wav, Format::Tr),
        J("x.WAV", "x.tr", Format::Wav, Format::Tr)}},
      {{"--to", "wav", "m.tr", "d.x/n.MB"},
       {J("m.tr", "m.wav", Format::Tr, Format::Wav), J("d.x/n.MB", "d.x/n.wav", Format::Mb, Format::Wav)}},
      {{"--from", "wav", "--to", "mb", "x.dat"}, {J("x.dat", "x.mb", Format::Wav, Format::Mb)}},
      {{"--to", "wav", "-d", "/", "d/a.mb"}, {J("d/a.mb", "/a.wav", Format::Mb, Format::Wav)}},
      {{"--to", "tr", "--", "-x.wav"}, {J("-x.wav", "-x.tr", Format::Wav, Format::Tr)}},
#ifdef MSGWAV_HAS_MEDIA
      // Any other name is audio, its content deciding; off a device, another format.
      {{"memo.m4a", "g.mb"}, {J("memo.m4a", "g.mb", Format::Wav, Format::Mb)}},
      {{"recording", "g.tr"}, {J("recording", "g.tr", Format::Wav, Format::Tr)}},
      {{"m.tr", "m.MP3"}, {J("m.tr", "m.MP3", Format::Tr, Format::Mp3)}},
      {{"--to", "FLAC", "a message for you.mb"},
       {J("a message for you.mb", "a message fo.flac", Format::Mb, Format::Flac)}},
      {{"--hq", "--normalize", "talk.ogg", "t.tr"},
       {J("talk.ogg", "t.tr", Format::Wav, Format::Tr, {.hq = true, .normalize = true})}},
      {{"--to", "tr", "-", "-o", "-"}, {J("-", "-", Format::Wav, Format::Tr)}},
      {{"--from", "mb", "--to", "opus", "-", "-o", "m.opus"}, {J("-", "m.opus", Format::Mb, Format::Opus)}},
#endif
  };
  for (const JobsCase& c : cases) ExpectJobs(c);
}

// A backslash separates directories on Windows and is an ordinary character of a name elsewhere,
// so the same input can split differently.
TEST(ParseCommandLine, SplitsAndJoinsPathsAsTheSystemDoes) {
  // A separator is added after "-d" only where one is missing: "./" stays as it is. "C:" gets none
  // either, since "C:a.wav" lies in the drive's current directory while "C:\a.wav" would lie in
  // its root.
  const JobsCase cases[] = {
#ifdef _WIN32
      // "/" separates as "\" does; a name goes after "-d" with "\".
      {{"--to", "tr", "-d", ".", "d/a.wav"}, {J("d/a.wav", ".\\a.tr", Format::Wav, Format::Tr)}},
      {{"--to", "tr", "-d", "./", "d\\a.wav"}, {J("d\\a.wav", "./a.tr", Format::Wav, Format::Tr)}},
      {{"--to", "tr", "d\\x.y/a message for you.wav"},
       {J("d\\x.y/a message for you.wav", "d\\x.y/a_message_fo.tr", Format::Wav, Format::Tr)}},
      {{"--to", "wav", "C:a.mb"}, {J("C:a.mb", "C:a.wav", Format::Mb, Format::Wav)}},
      {{"--to", "wav", "-d", "C:", "x/a.mb"}, {J("x/a.mb", "C:a.wav", Format::Mb, Format::Wav)}},
#else
      {{"--to", "tr", "-d", ".", "d/a.wav"}, {J("d/a.wav", "./a.tr", Format::Wav, Format::Tr)}},
      // "\" is part of a name.
      {{"--to", "tr", "d\\a.wav"}, {J("d\\a.wav", "d\\a.tr", Format::Wav, Format::Tr)}},
#endif
  };
  for (const JobsCase& c : cases) ExpectJobs(c);
}

TEST(ParseCommandLine, ReadsTheSwitches) {
  Parsed plain = Parse({"a.wav", "b.tr"});
  ASSERT_TRUE(plain.result.options);
  EXPECT_FALSE(plain.result.options->force);
  EXPECT_FALSE(plain.result.options->quiet);
  // hardware_concurrency may return 0 when the number is not known; the default must still be one
  // worker.
  EXPECT_EQ(plain.result.options->parallel, std::max(1u, std::thread::hardware_concurrency()));

  // Short and long spellings are mixed on purpose of coverage: -f and -j beside --quiet.
  Parsed set = Parse({"-f", "--quiet", "-j", "3", "a.wav", "b.tr"});
  ASSERT_TRUE(set.result.options);
  EXPECT_TRUE(set.result.options->force);
  EXPECT_TRUE(set.result.options->quiet);
  EXPECT_EQ(set.result.options->parallel, 3u);
}

// A command line that must be refused, and a part of the message that tells which rule refused it.
struct UsageCase {
  std::vector<std::string> args;
  std::string says;
};

// With --to, every plain name is an input, which is why "a.wav b.tr" is told to name its output
// with -o. An unknown extension such as .txt is taken as audio in a build with media support, so
// the row for both builds adds --strict, and the plain one stands under #else.
TEST(ParseCommandLine, RefusesUnusableCommandLines) {
  const UsageCase cases[] = {
      {{}, "give INPUT and OUTPUT"},
      {{"a.wav"}, "give INPUT and OUTPUT"},
      {{"a.wav", "b.wav", "c.wav"}, "give INPUT and OUTPUT"},
      {{"a.tr", "b.mb"}, "cannot convert a.tr from tr to mb"},
      {{"a.wav", "b.wav"}, "cannot convert a.wav from wav to wav"},
      {{"--strict", "a.txt", "b.tr"}, "cannot tell the kind of a.txt"},
      {{"a.wav", "b"}, "cannot tell the kind of b"},
      {{"--to", "tr", "a.wav", "b.tr"}, "name an output with -o"},
      {{"--to", "wav"}, "no INPUT"},
      {{"--to", "tr", "-o", "x.tr", "a.wav", "b.wav"}, "-o OUTPUT takes exactly one INPUT"},
      {{"--to", "tr", "a.wav", "-o", ""}, "-o names no file"},
      {{"-d", ".", "a.wav", "b.tr"}, "-d goes with --to"},
      {{"--to", "tr", "-d", ".", "-o", "x.tr", "a.wav"}, "cannot go with -o"},
      {{"--to", "aiff", "a.wav"}, "--to"},
#ifdef MSGWAV_HAS_MEDIA
      {{"a.wav", "b.mp3"}, "cannot convert a.wav from wav to mp3"},
      {{"a.ulaw", "b.mp3"},
       "cannot convert a.ulaw from ulaw to mp3: a telephone system's file converts to wav alone"},
      {{"a.ulaw", "b.tr"}, "one side must be a message file (tr, mb or a telephone system's kind)"},
      {{"--to", "mp3", "a.ulaw"}, "converts to wav alone, and that WAV file can be converted on\n"},
      {{"--strict", "--to", "mp3", "a.tr"}, "--strict writes only wav, tr and mb"},
      {{"--strict", "a.tr", "b.flac"}, "cannot tell the kind of b.flac"},
      {{"--strict", "--hq", "a.wav", "b.tr"}, "--strict gives msgwav-gui's bytes"},
      {{"--normalize", "a.tr", "b.wav"},
       "--hq, --normalize and --level work on conversions towards tr, mb or a telephone system's format"},
      {{"--to", "tr", "-"}, "standard input has no name"},
      {{"--to", "tr", "-", "a.wav"}, "standard input can only be converted on its own"},
      {{"a.tr", "-"}, "name the kind of standard output with --to"},
      {{"--strict", "--to", "tr", "-", "-o", "x.tr"}, "name the kind of standard input with --from"},
#else
      {{"a.txt", "b.tr"}, "cannot tell the kind of a.txt"},
      {{"--hq", "a.wav", "b.tr"}, "built without FFmpeg"},
#endif
      {{"-j", "0", "a.wav", "b.tr"}, "-j: N must be a whole number from 1 up, not 0"},
      {{"-j", "x", "a.wav", "b.tr"}, "not x"},
      {{"--to"}, "--to needs a value"},
      {{"--bogus", "a.wav", "b.tr"}, "--bogus"},
  };
  // A refusal has to give no options, the usage status, a message that begins with the program's
  // name, and nothing on standard output, where a script might take it for a result.
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Parsed p = Parse(c.args);
    EXPECT_FALSE(p.result.options);
    EXPECT_EQ(p.result.exitStatus, kUsageErrorStatus);
    EXPECT_THAT(p.err, StartsWith("msgwav: "));
    EXPECT_THAT(p.err, HasSubstr(c.says));
    EXPECT_EQ(p.out, "");
  }
}

// Counts the bytes that do not continue a UTF-8 character, those whose top two bits are not 10.
// "ТИП" has 6 bytes but counts as 3; by size() the Russian help would seem far too wide.
std::size_t CharCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(ParseCommandLine, HelpAndVersionEndTheProgramSuccessfully) {
  for (Language language : {Language::English, Language::Russian}) {
    Parsed help = Parse({"--help"}, language);
    // There is nothing to convert, so the options are empty as after an error; the status of 0 is
    // what tells the two apart.
    EXPECT_FALSE(help.result.options);
    EXPECT_EQ(help.result.exitStatus, 0);
    EXPECT_THAT(help.out, HasSubstr("msgwav greeting.wav greeting.tr"));
    // A line of 80 would move an 80-column console's cursor to the next line by itself.
    std::istringstream lines(help.out);
    // Checks every line of the help, in both languages, and prints the line that is too long.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(CharCount(line), 79u) << line;
  }
  EXPECT_THAT(Parse({"--help"}).out, HasSubstr("msgwav [OPTIONS] --to KIND [-d DIR] INPUT..."));
  EXPECT_THAT(Parse({"--help"}, Language::Russian).out,
              HasSubstr("msgwav [ПАРАМЕТРЫ] --to ТИП [-d КАТАЛОГ] ВХОД..."));

  Parsed version = Parse({"--version"});
  EXPECT_FALSE(version.result.options);
  EXPECT_EQ(version.result.exitStatus, 0);
  EXPECT_EQ(version.out, "msgwav " MSGWAV_VERSION "\n");
}

// A usage error in the user's language, the option or file named as given.
TEST(ParseCommandLine, RefusesInTheUsersLanguage) {
  // Compares the whole text, unlike the table of refusals above, so the closing hint at --help and
  // its line break are fixed here too.
  const struct {
    std::vector<std::string> args;
    std::string russian;
  } cases[] = {
      {{"--bogus", "a.wav", "b.tr"}, "msgwav: msgwav не знает --bogus\nСправка: msgwav --help\n"},
      {{"a.tr", "b.mb"},
       "msgwav: нельзя преобразовать a.tr из tr в mb: одна сторона должна быть файлом сообщения (tr, mb или "
       "тип телефонной системы), другая — wav или другим звуковым форматом\nСправка: msgwav --help\n"},
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.args, Language::Russian);
    EXPECT_EQ(p.result.exitStatus, kUsageErrorStatus);
    EXPECT_EQ(p.err, c.russian);
  }
}

// The answer has one text for each job, at the same index, and an empty text means the job may
// run. The first job to claim an output keeps it, and a later one is refused even when it spells
// the path with "./". Job 2 would overwrite c.wav, which job 3 reads, so the writer is refused and
// the reader goes on.
TEST(FindClashes, RefusesAnOutputWrittenTwiceOrReadByAnotherJob) {
  std::vector<Job> jobs = {
      J("a/long_message_1.wav", "out/long_message.tr", Format::Wav, Format::Tr),
      J("a/long_message_2.wav", "out/./long_message.tr", Format::Wav, Format::Tr),
      J("b.tr", "a/../c.wav", Format::Tr, Format::Wav),
      J("c.wav", "c.mb", Format::Wav, Format::Mb),
      J("d.wav", "d.wav", Format::Mb, Format::Wav),
  };
  std::vector<std::string> clashes = FindClashes(jobs, Language::English);
  // The texts are read by index below, so a wrong count has to stop the test first.
  ASSERT_EQ(clashes.size(), jobs.size());
  EXPECT_EQ(clashes[0], "");
  EXPECT_EQ(clashes[1],
            "out/./long_message.tr is also the output for a/long_message_1.wav; convert one of "
            "them with -o");
  EXPECT_EQ(clashes[2], "a/../c.wav is also an input of this run; not written");
  EXPECT_EQ(clashes[3], "");
  // A job that writes over its own input is not a clash between jobs, so it gets no text here.
  EXPECT_EQ(clashes[4], "");
}

#ifdef _WIN32
// The spellings differ in case and in separator, yet X.tr and x.TR are one file. The third job
// shows the same rule between an output and another job's input: A.WAV is the a.wav that the first
// job reads.
TEST(FindClashes, TakesANameInAnyCaseAsTheSameFile) {
  std::vector<Job> jobs = {
      J("a.wav", "out/X.tr", Format::Wav, Format::Tr),
      J("b.wav", "OUT\\x.TR", Format::Wav, Format::Tr),
      J("c.tr", "A.WAV", Format::Tr, Format::Wav),
  };
  std::vector<std::string> clashes = FindClashes(jobs, Language::English);
  ASSERT_EQ(clashes.size(), jobs.size());
  EXPECT_EQ(clashes[0], "");
  // The message repeats each path as its job spelled it, though the comparison ignores case.
  EXPECT_EQ(clashes[1], "OUT\\x.TR is also the output for a.wav; convert one of them with -o");
  EXPECT_EQ(clashes[2], "A.WAV is also an input of this run; not written");
}
#endif

}  // namespace
