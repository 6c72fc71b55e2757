#include "options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch.h"
#include "convert.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

struct Parsed {
  ParseResult result;
  std::string out;
  std::string err;
};

Parsed Parse(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ParseResult result = ParseCommandLine(args, out, err);
  return {std::move(result), out.str(), err.str()};
}

struct JobsCase {
  std::vector<std::string> args;
  std::vector<Job> jobs;
};

// The command line parses, silently, into exactly these jobs.
void ExpectJobs(const JobsCase& c) {
  SCOPED_TRACE(testing::PrintToString(c.args));
  Parsed p = Parse(c.args);
  ASSERT_TRUE(p.result.options) << p.err;
  EXPECT_EQ(p.result.options->jobs, c.jobs);
  EXPECT_EQ(p.out + p.err, "");
}

TEST(ParseCommandLine, TurnsArgumentsIntoJobs) {
  const JobsCase cases[] = {
      {{"a.wav", "b.tr"}, {{"a.wav", "b.tr", 0, dfTR62XX}}},
      {{"dir/A.WAV", "B.Mb"}, {{"dir/A.WAV", "B.Mb", 0, dfMB17X}}},
      {{"a.TR", "b.wav"}, {{"a.TR", "b.wav", 1, dfTR62XX}}},
      {{"a.mb", "b.WAV"}, {{"a.mb", "b.WAV", 1, dfMB17X}}},
      {{"--from", "tr", "rec.bin", "out.wav"}, {{"rec.bin", "out.wav", 1, dfTR62XX}}},
      {{"--to", "MB", "in.wav", "-o", "out.bin"}, {{"in.wav", "out.bin", 0, dfMB17X}}},
      {{"--to", "tr", "in.wav", "-o", "out.mb"}, {{"in.wav", "out.mb", 0, dfTR62XX}}},
      {{"--to", "tr", "d/a message for you.wav", "x.WAV"},
       {{"d/a message for you.wav", "d/a_message_fo.tr", 0, dfTR62XX}, {"x.WAV", "x.tr", 0, dfTR62XX}}},
      {{"--to", "wav", "m.tr", "d.x/n.MB"},
       {{"m.tr", "m.wav", 1, dfTR62XX}, {"d.x/n.MB", "d.x/n.wav", 1, dfMB17X}}},
      {{"--from", "wav", "--to", "mb", "x.dat"}, {{"x.dat", "x.mb", 0, dfMB17X}}},
      {{"--to", "wav", "-d", "/", "d/a.mb"}, {{"d/a.mb", "/a.wav", 1, dfMB17X}}},
      {{"--to", "tr", "--", "-x.wav"}, {{"-x.wav", "-x.tr", 0, dfTR62XX}}},
#ifdef MSGWAV_HAS_MEDIA
      // Any other name is audio, its content deciding; off a device, another format.
      {{"memo.m4a", "g.mb"}, {{"memo.m4a", "g.mb", 0, dfMB17X}}},
      {{"recording", "g.tr"}, {{"recording", "g.tr", 0, dfTR62XX}}},
      {{"m.tr", "m.MP3"}, {{"m.tr", "m.MP3", 1, dfTR62XX, "mp3"}}},
      {{"--to", "FLAC", "a message for you.mb"}, {{"a message for you.mb", "a message fo.flac", 1, dfMB17X, "flac"}}},
      {{"--hq", "--normalize", "talk.ogg", "t.tr"}, {{"talk.ogg", "t.tr", 0, dfTR62XX}}},
      {{"--to", "tr", "-", "-o", "-"}, {{"-", "-", 0, dfTR62XX}}},
      {{"--from", "mb", "--to", "opus", "-", "-o", "m.opus"}, {{"-", "m.opus", 1, dfMB17X, "opus"}}},
#endif
  };
  for (const JobsCase& c : cases) ExpectJobs(c);
}

TEST(ParseCommandLine, SplitsAndJoinsPathsAsTheSystemDoes) {
  const JobsCase cases[] = {
#ifdef _WIN32
      // "/" separates as "\" does; a name goes after "-d" with "\".
      {{"--to", "tr", "-d", ".", "d/a.wav"}, {{"d/a.wav", ".\\a.tr", 0, dfTR62XX}}},
      {{"--to", "tr", "-d", "./", "d\\a.wav"}, {{"d\\a.wav", "./a.tr", 0, dfTR62XX}}},
      {{"--to", "tr", "d\\x.y/a message for you.wav"},
       {{"d\\x.y/a message for you.wav", "d\\x.y/a_message_fo.tr", 0, dfTR62XX}}},
      {{"--to", "wav", "C:a.mb"}, {{"C:a.mb", "C:a.wav", 1, dfMB17X}}},
      {{"--to", "wav", "-d", "C:", "x/a.mb"}, {{"x/a.mb", "C:a.wav", 1, dfMB17X}}},
#else
      {{"--to", "tr", "-d", ".", "d/a.wav"}, {{"d/a.wav", "./a.tr", 0, dfTR62XX}}},
      // "\" is part of a name.
      {{"--to", "tr", "d\\a.wav"}, {{"d\\a.wav", "d\\a.tr", 0, dfTR62XX}}},
#endif
  };
  for (const JobsCase& c : cases) ExpectJobs(c);
}

TEST(ParseCommandLine, ReadsTheSwitches) {
  Parsed plain = Parse({"a.wav", "b.tr"});
  ASSERT_TRUE(plain.result.options);
  EXPECT_FALSE(plain.result.options->settings.force);
  EXPECT_FALSE(plain.result.options->quiet);
  EXPECT_EQ(plain.result.options->parallel, std::max(1u, std::thread::hardware_concurrency()));

  Parsed set = Parse({"-f", "--quiet", "-j", "3", "a.wav", "b.tr"});
  ASSERT_TRUE(set.result.options);
  EXPECT_TRUE(set.result.options->settings.force);
  EXPECT_TRUE(set.result.options->quiet);
  EXPECT_EQ(set.result.options->parallel, 3u);
}

struct UsageCase {
  std::vector<std::string> args;
  std::string says;
};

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
      {{"--strict", "--to", "mp3", "a.tr"}, "--strict writes only wav, tr and mb"},
      {{"--strict", "a.tr", "b.flac"}, "cannot tell the kind of b.flac"},
      {{"--strict", "--hq", "a.wav", "b.tr"}, "--strict gives msgwav-gui's bytes"},
      {{"--normalize", "a.tr", "b.wav"}, "--hq and --normalize work on conversions towards tr or mb"},
      {{"--to", "tr", "-"}, "standard input has no name"},
      {{"--to", "tr", "-", "a.wav"}, "standard input can only be converted on its own"},
      {{"a.tr", "-"}, "name the kind of standard output with --to"},
      {{"--strict", "--to", "tr", "-", "-o", "x.tr"}, "name the kind of standard input with --from"},
#else
      {{"a.txt", "b.tr"}, "cannot tell the kind of a.txt"},
      {{"--hq", "a.wav", "b.tr"}, "built without FFmpeg"},
#endif
      {{"-j", "0", "a.wav", "b.tr"}, "--jobs"},
      {{"--bogus", "a.wav", "b.tr"}, "--bogus"},
  };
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

std::size_t CharCount(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(ParseCommandLine, HelpAndVersionEndTheProgramSuccessfully) {
  Parsed help = Parse({"--help"});
  EXPECT_FALSE(help.result.options);
  EXPECT_EQ(help.result.exitStatus, 0);
  EXPECT_THAT(help.out, HasSubstr("msgwav [OPTIONS] --to KIND [-d DIR] INPUT..."));
  EXPECT_THAT(help.out, HasSubstr("msgwav greeting.wav greeting.tr"));
  // A line of 80 would move an 80-column console's cursor to the next line by itself.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(CharCount(line), 79u) << line;

  Parsed version = Parse({"--version"});
  EXPECT_FALSE(version.result.options);
  EXPECT_EQ(version.result.exitStatus, 0);
  EXPECT_EQ(version.out, "msgwav " MSGWAV_VERSION "\n");
}

TEST(FindClashes, RefusesAnOutputWrittenTwiceOrReadByAnotherJob) {
  std::vector<Job> jobs = {
      {"a/long_message_1.wav", "out/long_message.tr", 0, dfTR62XX},
      {"a/long_message_2.wav", "out/./long_message.tr", 0, dfTR62XX},
      {"b.tr", "a/../c.wav", 1, dfTR62XX},
      {"c.wav", "c.mb", 0, dfMB17X},
      {"d.wav", "d.wav", 1, dfMB17X},
  };
  std::vector<std::string> clashes = FindClashes(jobs);
  ASSERT_EQ(clashes.size(), jobs.size());
  EXPECT_EQ(clashes[0], "");
  EXPECT_EQ(clashes[1],
            "out/./long_message.tr is also the output for a/long_message_1.wav; convert one of "
            "them with -o");
  EXPECT_EQ(clashes[2], "a/../c.wav is also an input of this run; not written");
  EXPECT_EQ(clashes[3], "");
  EXPECT_EQ(clashes[4], "");
}

#ifdef _WIN32
TEST(FindClashes, TakesANameInAnyCaseAsTheSameFile) {
  std::vector<Job> jobs = {
      {"a.wav", "out/X.tr", 0, dfTR62XX},
      {"b.wav", "OUT\\x.TR", 0, dfTR62XX},
      {"c.tr", "A.WAV", 1, dfTR62XX},
  };
  std::vector<std::string> clashes = FindClashes(jobs);
  ASSERT_EQ(clashes.size(), jobs.size());
  EXPECT_EQ(clashes[0], "");
  EXPECT_EQ(clashes[1], "OUT\\x.TR is also the output for a.wav; convert one of them with -o");
  EXPECT_EQ(clashes[2], "A.WAV is also an input of this run; not written");
}
#endif

}  // namespace
