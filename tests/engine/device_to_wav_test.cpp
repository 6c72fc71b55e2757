/*
 * Runs device files through the conversion to WAV and compares the result code, the output bytes
 * and the progress log with expectations built here. The helpers assemble the expected 44-byte
 * header and the pieces of the log, which come in a fixed order: opening, percentage steps,
 * closing. Most inputs go through Convert; one test calls ConvertFile on its own streams to
 * control the read position.
 */
#include <gtest/gtest.h>

#include "convert.h"
#include "streams.h"
#include "test_files.h"

namespace {

// The output is 8000 Hz mono at 16 bits, hence 16000 bytes a second and 2 bytes a frame. The RIFF
// size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
Bytes HeaderFor(std::uint32_t samples) {
  Bytes h;
  auto id = [&h](const char* s) { PutId(h, s); };
  id("RIFF");
  PutU32(h, 2 * samples + 36);
  id("WAVE");
  id("fmt ");
  PutU32(h, 16);
  PutU16(h, 1);
  PutU16(h, 1);
  PutU32(h, 8000);
  PutU32(h, 16000);
  PutU16(h, 2);
  PutU16(h, 16);
  id("data");
  PutU32(h, 2 * samples);
  return h;
}

std::string Steps(int from, int to) {
  std::string s;
  for (int p = from; p <= to; ++p) s += "\rProgress: " + std::to_string(p) + "%";
  return s;
}

const std::string kOpening = "\r\nProgress: 0%";

std::string Closing(int minutes, int seconds) {
  return "\r\nTotal time: " + std::to_string(minutes) + "m " + std::to_string(seconds) + "s\r\n";
}

// With no input there are no percentage steps, yet the opening and closing lines still appear.
TEST(DeviceToWav, EmptyFileGivesTheBareHeader) {
  for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
    EngineRun c = Convert({}, Direction::FromDevice, device);
    EXPECT_EQ(c.result, convOk);
    EXPECT_EQ(c.output, HeaderFor(0));
    EXPECT_EQ(c.log, kOpening + Closing(0, 0));
  }
}

TEST(DeviceToWav, SingleBytesDecodeToTheirSamples) {
  struct Case {
    DeviceFormat device;
    std::uint8_t byte;
    std::vector<std::int16_t> samples;
  };
  // An MB17X byte is one sample and a TR62XX byte is two, high nibble first: 0x70 starts with
  // nibble 7, giving 11, while 0x07 gives 0 before its 11.
  const Case cases[] = {
      {dfMB17X, 0xD5, {8}},
      {dfMB17X, 0x55, {-8}},
      {static_cast<DeviceFormat>(2), 0xD5, {8}},  // any other value is MB17X
      {dfTR62XX, 0x70, {11, 13}},
      {dfTR62XX, 0x07, {0, 11}},
      {dfTR62XX, 0x7A, {11, 1}},
  };
  for (const Case& c : cases) {
    // The cast makes the byte print as a number instead of a character.
    SCOPED_TRACE(testing::Message() << c.device << " " << int(c.byte));
    EngineRun conv = Convert({c.byte}, Direction::FromDevice, c.device);
    ASSERT_EQ(conv.result, convOk);
    ASSERT_EQ(conv.output.size(), 44 + 2 * c.samples.size());
    EXPECT_EQ(Bytes(conv.output.begin(), conv.output.begin() + 44), HeaderFor(c.samples.size()));
    EXPECT_EQ(WavSamples(conv.output), c.samples);
  }
}

TEST(DeviceToWav, SizesAndPlayingTime) {
  struct Case {
    DeviceFormat device;
    std::size_t bytes;
    std::uint32_t samples;
    std::string closing;
  };
  // Time is samples / 8000 in whole seconds, rounded down: 7999 samples show 0s, and 600001 show
  // 1m 15s. Half the bytes in TR62XX play as long as MB17X.
  const Case cases[] = {
      {dfMB17X, 480000, 480000, Closing(1, 0)},
      {dfTR62XX, 240000, 480000, Closing(1, 0)},
      {dfMB17X, 7999, 7999, Closing(0, 0)},
      {dfMB17X, 8000 * 75 + 1, 8000 * 75 + 1, Closing(1, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EngineRun conv = Convert(Bytes(c.bytes, 0x5A), Direction::FromDevice, c.device);
    ASSERT_EQ(conv.result, convOk);
    EXPECT_EQ(conv.output.size(), 44 + 2 * std::size_t(c.samples));
    EXPECT_EQ(Bytes(conv.output.begin(), conv.output.begin() + 44), HeaderFor(c.samples));
    EXPECT_EQ(conv.log, kOpening + Steps(1, 100) + c.closing);
  }
}

// Both full schedules come from 200 samples, as 200 MB17X bytes or 100 TR62XX bytes. The shorter
// inputs, 150 and 198 samples, stop at 1% and never show 100%.
TEST(DeviceToWav, ProgressSchedule) {
  EXPECT_EQ(Convert(Bytes(150), Direction::FromDevice, dfMB17X).log, kOpening + Steps(1, 1) + Closing(0, 0));
  EXPECT_EQ(Convert(Bytes(200), Direction::FromDevice, dfMB17X).log,
            kOpening + Steps(1, 100) + Closing(0, 0));
  EXPECT_EQ(Convert(Bytes(99), Direction::FromDevice, dfTR62XX).log, kOpening + Steps(1, 1) + Closing(0, 0));
  EXPECT_EQ(Convert(Bytes(100), Direction::FromDevice, dfTR62XX).log,
            kOpening + Steps(1, 100) + Closing(0, 0));
}

TEST(DeviceToWav, ReadsTheWholeFileWhateverThePosition) {
  Bytes file = {0xD5, 0x55, 0xD5};
  std::FILE* in = StreamOf(file);
  // Only the last byte lies ahead of this position, so a conversion that did not rewind would give
  // a single 8.
  std::fseek(in, 2, SEEK_SET);
  std::FILE* out = TemporaryStream();
  ASSERT_EQ(ConvertFile(in, out, Direction::FromDevice, dfMB17X, nullptr), convOk);
  EXPECT_EQ(WavSamples(ContentsOf(out)), (std::vector<std::int16_t>{8, -8, 8}));
  std::fclose(in);
  std::fclose(out);
}

TEST(DeviceToWav, AdpcmStateRunsOnFromByteToByte) {
  // 0x7A from the reset state gives 11, 1; the second byte continues from (1, 7).
  EngineRun c = Convert({0x7A, 0x7A}, Direction::FromDevice, dfTR62XX);
  // If the state were reset at each byte, the second pair would repeat 11, 1.
  ASSERT_EQ(c.result, convOk);
  EXPECT_EQ(WavSamples(c.output), (std::vector<std::int16_t>{11, 1, 26, 8}));
}

}  // namespace
