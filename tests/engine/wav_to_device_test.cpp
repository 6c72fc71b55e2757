/*
 * Checks the conversion from WAV to the two device formats: lengths, sample values, choice of
 * filter, log text and behaviour on refused or shortened files. Convert runs the engine, while
 * ReferenceWavToDevice is a plain implementation that also exposes the samples before they are
 * coded. Small cases have their results written out by hand. The last test compares engine and
 * reference over many combinations, so it rests on the hand-written cases to show that the
 * reference itself is right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "alaw.h"
#include "reference_path.h"
#include "resample.h"
#include "test_files.h"

namespace {

std::vector<std::int16_t> Constant(std::size_t count, std::int16_t value) {
  return std::vector<std::int16_t>(count, value);
}

// The device passed here affects only the coded output, which is ignored; callers want the samples
// from before coding.
std::vector<std::int16_t> ReferenceSamples(const Bytes& wav) {
  std::FILE* f = StreamOf(wav);
  ReferenceRun run = ReferenceWavToDevice(f, dfMB17X);
  std::fclose(f);
  EXPECT_EQ(run.result, convOk);
  return run.samples;
}

TEST(WavToDevice, PassThroughAt8000) {
  Bytes wav = Pcm16Wav(8000, 1, {1000, 0, 0});
  // Both samples share one byte in dfTR62XX, while dfMB17X stores a byte for each. Three frames
  // give two samples, as at 8000 Hz the last frame yields none.
  EXPECT_EQ(Convert(wav, Direction::ToDevice, dfTR62XX).output, Bytes{0x7A});
  EXPECT_EQ(Convert(wav, Direction::ToDevice, dfMB17X).output, (Bytes{0xFA, 0xD5}));
  EXPECT_EQ(ReferenceSamples(wav), (std::vector<std::int16_t>{1000, 0}));
}

TEST(WavToDevice, OutputLengths) {
  struct Case {
    std::uint32_t rate;
    std::size_t frames;
    std::size_t samples;
  };
  // At 4000 Hz, 8000 frames span 7999 periods of two outputs each, and with the one at instant 0
  // that makes 15999. At 8000 Hz the count is one less than the frames, except that a lone frame
  // still gives one sample.
  const Case cases[] = {
      {8000, 8000, 7999},   {8000, 2, 1},         {8000, 1, 1},         {16000, 16000, 8000},
      {11025, 11025, 8000}, {44100, 44100, 8000}, {48000, 48000, 8000}, {4000, 8000, 15999},
      {4000, 4000, 7998},  // accumulated clocks leave the last instant out
      {4000, 1, 3},         {44100, 1, 1},        {96000, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate);
    Bytes wav = Pcm16Wav(c.rate, 1, Constant(c.frames, 1234));
    EngineRun mb = Convert(wav, Direction::ToDevice, dfMB17X);
    EngineRun tr = Convert(wav, Direction::ToDevice, dfTR62XX);
    ASSERT_EQ(mb.result, convOk);
    ASSERT_EQ(tr.result, convOk);
    EXPECT_EQ(mb.output.size(), c.samples);
    EXPECT_EQ(tr.output.size(), c.samples / 2);  // an unpaired last code is not stored
  }
}

TEST(WavToDevice, ValueSequences) {
  struct Case {
    const char* name;
    Bytes wav;
    std::vector<std::int16_t> expected;
  };
  // A constant input first rings while the filter's history fills, then settles at the input's own
  // value, 1000.
  std::vector<std::int16_t> settled = {1000, -23, 58, -48, 115, 884, 1048, 941, 1023, 1000, 1000, 1000};
  // At 4000 Hz every second output lies midway between two frames: between 0 and -3 that is -1.5,
  // cut to -1, and between 0 and 3 it is 1. Stereo sums of 40000 and -40000 are held to the 16-bit
  // limits.
  const Case cases[] = {
      {"filter fills its history, 16000 Hz", Pcm16Wav(16000, 1, Constant(24, 1000)), settled},
      {"truncation toward zero, falling", Pcm16Wav(4000, 1, {0, -3}), {0, -1, -3}},
      {"truncation toward zero, rising", Pcm16Wav(4000, 1, {0, 3}), {0, 1, 3}},
      {"one frame at 4000 Hz", Pcm16Wav(4000, 1, {77}), {77, 77, 77}},
      {"stereo sums saturate high", Pcm16Wav(8000, 2, {20000, 20000, 0, 0}), {32767}},
      {"stereo sums saturate low", Pcm16Wav(8000, 2, {-20000, -20000, 0, 0}), {-32768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int16_t> samples = ReferenceSamples(c.wav);
    // Only the leading samples are compared, but output shorter than expected still fails, because
    // the sizes then differ.
    samples.resize(std::min(samples.size(), c.expected.size()));
    EXPECT_EQ(samples, c.expected);
    Bytes codes;
    // The engine shows only codes, so the expected samples are compressed to tie it to the same
    // values as the reference.
    for (std::int16_t s : c.expected) codes.push_back(ALawCompressSample(s));
    Bytes mb = Convert(c.wav, Direction::ToDevice, dfMB17X).output;
    mb.resize(std::min(mb.size(), codes.size()));
    EXPECT_EQ(mb, codes);
  }
}

TEST(WavToDevice, FilterRowByRate) {
  struct Case {
    std::uint32_t rate;
    int row;  // -1: no filter
  };
  // The rates sit on both sides of the band edges: an upper edge belongs to its own row, so 11025
  // takes row 0 and 11026 row 1. The last row has no upper limit, and 8000 Hz or less needs no
  // filter.
  for (Case c : {Case{4000, -1}, Case{8000, -1}, Case{8001, 0}, Case{11025, 0}, Case{11026, 1}, Case{16000, 1},
                 Case{22050, 2}, Case{32000, 3}, Case{32001, 4}, Case{44100, 4}, Case{48000, 4}, Case{4000000000u, 4}}) {
    const FirRow* row = ChooseFilter(c.rate);
    // A null row stands for no filter; otherwise the pointer's distance from the table's start is
    // the row number.
    EXPECT_EQ(row ? row - FirCoefficients.data() : -1, c.row) << c.rate;
  }
}

TEST(WavToDevice, ProgressCountsFramesReadInTheLoop) {
  auto logOf = [](std::size_t frames, std::uint32_t rate) {
    return Convert(Pcm16Wav(rate, 1, Constant(frames, 5)), Direction::ToDevice, dfMB17X).log;
  };
  auto steps = [](int to) {
    std::string s;
    for (int p = 1; p <= to; ++p) s += "\rProgress: " + std::to_string(p) + "%";
    return s;
  };
  const std::string opening = "\r\nProgress: 0%";
  const std::string closing = "\r\nTotal time: 0m 0s\r\n";
  // Two frames are read before the loop, so files of one or two frames print no step. Three frames
  // leave one for the loop, which prints 1% and no more; 102 leave a hundred, one for each
  // percent.
  EXPECT_EQ(logOf(1, 8000), "Sampling rate: 8000\r\n" + opening + closing);
  EXPECT_EQ(logOf(2, 22050), "Sampling rate: 22050\r\n" + opening + closing);
  EXPECT_EQ(logOf(3, 8000), "Sampling rate: 8000\r\n" + opening + steps(1) + closing);
  EXPECT_EQ(logOf(102, 11025), "Sampling rate: 11025\r\n" + opening + steps(100) + closing);
  // The time is the length of the audio in whole seconds, not the time spent converting: 8000
  // frames at 8000 Hz are 1 s, and 61 s and 5 frames print as 1m 1s.
  EXPECT_EQ(logOf(8000, 8000), "Sampling rate: 8000\r\n" + opening + steps(100) + "\r\nTotal time: 0m 1s\r\n");
  EXPECT_EQ(logOf(44100 * 61 + 5, 44100), "Sampling rate: 44100\r\n" + opening + steps(100) +
                                              "\r\nTotal time: 1m 1s\r\n");
}

TEST(WavToDevice, RefusedHeadersWriteAndPrintNothing) {
  const Bytes refused[] = {
      Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e'},
      WavImage().Riff().Format(3, 1, 8000, 4, 32).Chunk("data", Bytes(8)).bytes(),
      WavImage().Riff().Format(1, 1, 0, 2, 16).Chunk("data", Bytes(8)).bytes(),  // rate 0
      WavImage().Riff().Format(1, 1, 8000, 3, 24).Chunk("data", Bytes(9)).bytes(),
  };
  // An empty log means that even the sampling rate is not printed until the header has been
  // accepted.
  for (const Bytes& wav : refused) {
    for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
      EngineRun c = Convert(wav, Direction::ToDevice, device);
      EXPECT_NE(c.result, convOk);
      EXPECT_TRUE(c.output.empty());
      EXPECT_TRUE(c.log.empty()) << c.log;
    }
  }
}

TEST(WavToDevice, DataCutShortKeepsWhatWasProduced) {
  // The data chunk claims 100 frames; 30 are there.
  Bytes data;
  // Distinct values let the checks below tell which frame an output came from; the largest, 29000,
  // still fits 16 bits.
  for (int i = 0; i < 30; ++i) PutU16(data, static_cast<std::uint16_t>(i * 1000));
  Bytes wav = WavImage().Riff().Format(1, 1, 8000, 2, 16).ChunkHeader("data", 200).Raw(data).bytes();
  EngineRun mb = Convert(wav, Direction::ToDevice, dfMB17X);
  EXPECT_EQ(mb.result, convDamaged);
  // At 8000 Hz the samples are one fewer than the 30 frames present, so the last one written comes
  // from frame 28, counted from 0.
  ASSERT_EQ(mb.output.size(), 29u);
  EXPECT_EQ(mb.output[0], ALawCompressSample(0));
  EXPECT_EQ(mb.output[28], ALawCompressSample(28000));
  EXPECT_EQ(mb.log.find("Total time"), std::string::npos);
  EngineRun tr = Convert(wav, Direction::ToDevice, dfTR62XX);
  EXPECT_EQ(tr.result, convDamaged);
  EXPECT_EQ(tr.output.size(), 14u);  // the 29th code waits unpaired and is lost
}

// The block-wise path against the plain one, over rates, layouts, lengths
// around block edges, loud and quiet content, and data cut short.
TEST(WavToDevice, BlockPathMatchesThePlainPath) {
  struct Layout {
    std::uint16_t channels, blockAlign, bits;
  };
  // The last two layouts declare 16-bit samples in frames too narrow to hold them, so both paths
  // must treat the missing bytes alike.
  const Layout layouts[] = {{1, 1, 8}, {2, 2, 8}, {1, 2, 16}, {2, 4, 16}, {1, 4, 32}, {2, 2, 16}, {1, 1, 16}};
  const std::uint32_t rates[] = {4000, 7999, 8000, 8001, 11025, 16000, 22050, 32000, 44100, 48000, 96000};
  // Around the engine's read block of 16384 frames, and across several.
  const std::size_t lengths[] = {1, 2, 3, 17, 2049, 16383, 16384, 16385, 40000};
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (const Layout& layout : layouts) {
    for (std::uint32_t rate : rates) {
      for (std::size_t frames : lengths) {
        Bytes data(frames * layout.blockAlign);
        for (std::size_t i = 0; i < data.size(); ++i) {
          // A swept tone with bursts of noise, loud enough to saturate at times.
          double t = static_cast<double>(i) / data.size();
          int tone = static_cast<int>(127 * std::sin(t * 400 * t));
          // The content changes every 700 bytes, and the middle one of each three stretches is
          // noise. The cast wraps negative tone values into a byte.
          data[i] = static_cast<std::uint8_t>((i / 700) % 3 == 1 ? random() : tone);
        }
        // Odd lengths above 2 declare two frames more than the file holds, so 3, 17, 2049, 16383
        // and 16385 also test how both paths end on missing data.
        bool cut = (frames % 2) == 1 && frames > 2;
        std::uint32_t declared = static_cast<std::uint32_t>(data.size() + (cut ? 2 * layout.blockAlign : 0));
        Bytes wav = WavImage()
                        .Riff()
                        .Format(1, layout.channels, rate, layout.blockAlign, layout.bits)
                        .ChunkHeader("data", declared)
                        .Raw(data)
                        .bytes();
        for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
          SCOPED_TRACE(testing::Message() << "layout " << layout.channels << "/" << layout.blockAlign << "/"
                                          << layout.bits << " rate " << rate << " frames " << frames
                                          << " device " << device);
          // The reference gets a stream of its own, as Convert opens another for the engine and
          // both must start at the first byte.
          std::FILE* f = StreamOf(wav);
          ReferenceRun expected = ReferenceWavToDevice(f, device);
          std::fclose(f);
          EngineRun actual = Convert(wav, Direction::ToDevice, device);
          ASSERT_EQ(actual.result, expected.result);
          ASSERT_EQ(actual.output, expected.device);
          // Whole logs can be compared because the time they print comes from the audio and not
          // from a clock.
          ASSERT_EQ(actual.log, expected.log);
        }
      }
    }
  }
}

}  // namespace
