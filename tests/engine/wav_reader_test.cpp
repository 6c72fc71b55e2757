/*
 * Feeds small WAV images, well formed and not, to ReadWavHeader and checks its result and frame
 * count. Where the header is accepted, ReadWavFrame then reads on from the same stream, so wrong
 * values also reveal a header reader that stopped at the wrong byte. The cases form a table that
 * runs as one parameterised test; a format chunk shorter than its record has a test of its own.
 */
#include "reference_path.h"
#include "wav_reader.h"

#include <gtest/gtest.h>

#include <cctype>

#include "test_files.h"

namespace {

Bytes Wav(std::uint16_t tag, std::uint16_t channels, std::uint16_t blockAlign, std::uint16_t bits,
          const Bytes& data, std::uint32_t rate = 8000) {
  return WavImage().Riff().Format(tag, channels, rate, blockAlign, bits).Chunk("data", data).bytes();
}

// For a refused file only `result` is compared; the later fields keep their defaults and are not
// looked at.
struct HeaderCase {
  const char* name;
  Bytes file;
  ConvResult result;
  std::uint32_t frameCount = 0;
  std::vector<double> frames = {};  // read one by one after the header
  ConvResult afterFrames = convOk;  // what the next frame read gives
};

// Expected values are on the 16-bit scale: an 8-bit 0xFF is (255 - 128) * 256 = 32512. Stereo
// channels are added without clipping, so 0x00 with 0xFF gives -32768 + 32512 = -256, and two 0x00
// give -65536. Frame counts are the declared data size divided by the block align, rounded down: 5
// bytes in 2-byte frames make 2 frames, while 3 bytes in 4-byte frames make none, which is refused
// as damaged.
std::vector<HeaderCase> HeaderCases() {
  const Bytes fact = {1, 0, 0, 0};
  return {
      {"8-bit mono", Wav(1, 1, 1, 8, {0x00, 0x80, 0xFF}), convOk, 3, {-32768, 0, 32512}},
      {"8-bit stereo adds channels", Wav(1, 2, 2, 8, {0x00, 0xFF, 0x00, 0x00}), convOk, 2, {-256, -65536}},
      {"16-bit mono", Wav(1, 1, 2, 16, {0x34, 0x12, 0x00, 0x80}), convOk, 2, {4660, -32768}},
      {"16-bit stereo", Wav(1, 2, 4, 16, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}), convOk, 2,
       {65534, -65536}},
      {"12-bit read as 16-bit", Wav(1, 1, 2, 12, {0x34, 0x12}), convOk, 1, {4660}},
      {"0 bits read as 8-bit", Wav(1, 1, 1, 0, {0xFF}), convOk, 1, {32512}},
      {"32-bit mono from its low bytes", Wav(1, 1, 4, 32, {0, 0, 1, 0, 1, 0, 1, 0}), convOk, 2, {0, 1}},
      {"8-bit 4 channels: first alone", Wav(1, 4, 4, 8, {0xFF, 0, 0, 0}), convOk, 1, {32512}},
      {"8-bit 0 channels: first alone", Wav(1, 0, 2, 8, {0xFF, 0}), convOk, 1, {32512}},
      {"wide sample in a 1-byte frame: missing byte is 0", Wav(1, 1, 1, 16, {0x34, 0x12}), convOk, 2,
       {0x34, 0x12}},
      {"second wide channel past a 2-byte frame", Wav(1, 2, 2, 16, {0x34, 0x12}), convOk, 1, {4660 + 0x12}},
      {"24-bit mono", Wav(1, 1, 3, 24, Bytes(6)), convDamaged},
      {"24-bit stereo", Wav(1, 2, 6, 24, Bytes(12)), convDamaged},
      {"32-bit stereo", Wav(1, 2, 8, 32, Bytes(16)), convDamaged},
      {"16-bit 4 channels", Wav(1, 4, 8, 16, Bytes(16)), convDamaged},
      {"block align 0", Wav(1, 1, 0, 16, Bytes(4)), convDamaged},
      {"sample rate 0", Wav(1, 1, 2, 16, Bytes(4), 0), convDamaged},
      {"floating point", Wav(3, 1, 4, 32, Bytes(8)), convUnknownCodec},
      {"extensible without data", WavImage().Riff().Format(0xFFFE, 2, 48000, 6, 24, 40).bytes(), convUnknownCodec},
      {"11 bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, convNotWav},
      {"RIFX", WavImage().Riff("RIFX").bytes(), convNotWav},
      {"not WAVE", WavImage().Riff("RIFF", "AVI ").bytes(), convNotWav},
      {"header alone", WavImage().Riff().bytes(), convDamaged},
      {"format record cut short", WavImage().Riff().ChunkHeader("fmt ", 16).Raw({1, 0, 1, 0}).bytes(), convDamaged},
      {"18-byte format, fact, data",
       WavImage().Riff().Format(1, 1, 8000, 2, 16, 18).Chunk("fact", fact).Chunk("data", {7, 0}).bytes(), convOk, 1,
       {7}},
      {"data before format is not found",
       WavImage().Riff().Chunk("data", {1, 0}).Format(1, 1, 8000, 2, 16).bytes(), convDamaged},
      {"no data", WavImage().Riff().Format(1, 1, 8000, 2, 16).Chunk("LIST", fact).bytes(), convDamaged},
      {"5 data bytes, 2-byte frames", Wav(1, 1, 2, 16, {1, 0, 2, 0, 3}), convOk, 2, {1, 2}},
      {"3 data bytes, 4-byte frames", Wav(1, 2, 4, 16, {1, 0, 2}), convDamaged},
      {"empty data", Wav(1, 1, 2, 16, {}), convDamaged},
      {"data longer than the file",
       WavImage().Riff().Format(1, 1, 8000, 2, 16).ChunkHeader("data", 100).Raw({5, 0, 6}).bytes(), convOk, 50,
       {5}, convDamaged},
      {"odd LIST chunks are padded",
       WavImage()
           .Riff()
           .Chunk("LIST", {'I', 'N', 'F'})
           .Format(1, 1, 8000, 2, 16)
           .Chunk("LIST", {1, 2, 3, 4, 5})
           .Chunk("data", {9, 0})
           .bytes(),
       convOk, 1, {9}},
      {"odd format chunk is padded", WavImage().Riff().Format(1, 1, 8000, 2, 16, 17).Raw({0}).Chunk("data", {9, 0}).bytes(),
       convOk, 1, {9}},
  };
}

class ReadWavHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(ReadWavHeaderTest, ResultFramesAndPosition) {
  const HeaderCase& c = GetParam();
  std::FILE* f = StreamOf(c.file);
  WavFormat format;
  std::uint32_t frameCount = 0;
  // The reader must leave the stream on the first data byte, since the frames below are read with
  // no seek between.
  ASSERT_EQ(ReadWavHeader(f, format, frameCount), c.result);
  if (c.result == convOk) {
    EXPECT_EQ(frameCount, c.frameCount);
    for (double expected : c.frames) {
      // No case expects this value, so a read that reports success without storing a frame is
      // caught.
      double value = -1e9;
      ASSERT_EQ(ReadWavFrame(f, format, value), convOk);
      EXPECT_EQ(value, expected);
    }
    // The frame count follows the declared size, not the bytes present: 100 declared bytes promise
    // 50 frames, but only the first can be read and the second is damaged.
    if (c.afterFrames != convOk) {
      double value;
      EXPECT_EQ(ReadWavFrame(f, format, value), c.afterFrames);
    }
  }
  std::fclose(f);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ.
// "8-bit mono" becomes "8_bit_mono", so two case names that differ only in punctuation would
// collide.
INSTANTIATE_TEST_SUITE_P(Layouts, ReadWavHeaderTest, testing::ValuesIn(HeaderCases()),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                           std::string name;
                           // The cast matters because isalnum is undefined for a negative char.
                           for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// The record is 16 bytes long, so reading it runs two bytes past this chunk. The reader must go
// back to the declared end, or it would miss the start of the "data" header.
TEST(ReadWavHeader, ShortFormatChunkLeavesTheStreamAtItsDeclaredEnd) {
  // A 14-byte format chunk: the record's last field takes the first two bytes of "data".
  Bytes file = WavImage().Riff().ChunkHeader("fmt ", 14).Raw({1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0})
                   .Chunk("data", {0x34, 0x12})
                   .bytes();
  std::FILE* f = StreamOf(file);
  WavFormat format;
  std::uint32_t frameCount = 0;
  ASSERT_EQ(ReadWavHeader(f, format, frameCount), convOk);
  // The letters 'd' (0x64) and 'a' (0x61), low byte first. Such a large width is then read as a
  // 16-bit sample, giving 0x1234 = 4660.
  EXPECT_EQ(format.bitsPerSample, 0x6164);
  EXPECT_EQ(frameCount, 1u);
  double value;
  ASSERT_EQ(ReadWavFrame(f, format, value), convOk);
  EXPECT_EQ(value, 4660);
  std::fclose(f);
}

}  // namespace
