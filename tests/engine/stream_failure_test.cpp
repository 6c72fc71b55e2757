// Streams that fail, shrink or lie about their size.
#include <gtest/gtest.h>

#include "callback_stream.h"
#include "streams.h"
#include "test_files.h"

namespace {

struct Outcome {
  ConvResult result;
  Bytes output;
  std::string log;
};

Outcome ConvertFake(const Bytes& content, InputFaults faults, Direction direction, DeviceFormat device) {
  MemoryInput input(content, faults);
  std::FILE* output = TemporaryStream();
  std::FILE* log = TemporaryStream();
  // The members are initialised in the order written, so the conversion has ended before either
  // stream is read back. Reordering the fields of Outcome would change that.
  Outcome o{ConvertFile(input.get(), output, direction, device, log), ContentsOf(output), TextOf(log)};
  std::fclose(output);
  std::fclose(log);
  return o;
}

TEST(StreamFailure, SizesBeyondTheHeaderFieldsAreRefusedBeforeWriting) {
  // A dfMB17X byte becomes one sample and a dfTR62XX byte two. So 2147483629 bytes announce
  // 4294967258 bytes of data, which with 36 makes 4294967294 and fits; one byte more makes exactly
  // 2^32. For dfTR62XX the same edge lies between 1073741814 and 1073741815.
  struct Case {
    DeviceFormat device;
    std::int64_t size;
    ConvResult result;
    std::uint32_t dataSize = 0;
  };
  // 2 * samples + 36 must fit in 32 bits.
  const Case cases[] = {
      {dfMB17X, 2147483629, convReadError, 4294967258u},  // accepted; then nothing is there to read
      {dfMB17X, 2147483630, convTooLarge},
      {dfTR62XX, 1073741814, convReadError, 4294967256u},
      {dfTR62XX, 1073741815, convTooLarge},
      {dfMB17X, std::int64_t{1} << 40, convTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The content is empty and only the reported size is large, so the limits are tested without
    // gigabytes of input.
    Outcome o = ConvertFake({}, {.reportedSize = c.size}, Direction::FromDevice, c.device);
    EXPECT_EQ(o.result, c.result);
    if (c.result == convTooLarge) {
      EXPECT_TRUE(o.output.empty());
      EXPECT_TRUE(o.log.empty());
    } else {
      ASSERT_GE(o.output.size(), 44u);
      // Bytes 40 to 43 hold the data size, lowest byte first. The top byte is widened to unsigned
      // before its shift, as 0xFF << 24 does not fit a signed int.
      std::uint32_t dataSize =
          o.output[40] | o.output[41] << 8 | o.output[42] << 16 | std::uint32_t(o.output[43]) << 24;
      EXPECT_EQ(dataSize, c.dataSize);
    }
  }
}

TEST(StreamFailure, UnmeasurableInputIsRefused) {
  // Ten readable bytes are there, but their number cannot be learnt. That counts as too large, and
  // no header may be written.
  Outcome o = ConvertFake(Bytes(10), {.seekFails = true}, Direction::FromDevice, dfMB17X);
  EXPECT_EQ(o.result, convTooLarge);
  EXPECT_TRUE(o.output.empty());
}

TEST(StreamFailure, InputShrinkingWhileReadIsAReadError) {
  Outcome o = ConvertFake(Bytes(500, 0xD5), {.reportedSize = 1000}, Direction::FromDevice, dfMB17X);
  EXPECT_EQ(o.result, convReadError);
  // Progress went as far as the bytes that were there.
  EXPECT_NE(o.log.find("\rProgress: 50%"), std::string::npos);
  // 500 of the 1000 reported bytes are exactly half, so 51% would mean that missing bytes were
  // counted.
  EXPECT_EQ(o.log.find("\rProgress: 51%"), std::string::npos);
  EXPECT_EQ(o.log.find("Total time"), std::string::npos);
}

TEST(StreamFailure, FailingReadsAreReadErrors) {
  struct Case {
    const char* name;
    Bytes content;
    std::size_t failAfter;
    Direction direction;
  };
  // The 20000 samples take 40000 bytes, so a failure from byte 30000 falls among the frames and
  // one from byte 20 inside the header.
  Bytes wav = Pcm16Wav(44100, 2, std::vector<std::int16_t>(20000, 100));
  const Case cases[] = {
      {"device file", Bytes(100000), 50000, Direction::FromDevice},
      {"WAV header", wav, 20, Direction::ToDevice},
      {"WAV frames", wav, 30000, Direction::ToDevice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
      EXPECT_EQ(ConvertFake(c.content, {.failReadsFrom = c.failAfter}, c.direction, device).result,
                convReadError);
    }
  }
}

TEST(StreamFailure, FullDiskIsAWriteError) {
  struct Case {
    Bytes input;
    Direction direction;
  };
  // The short inputs make output small enough to sit in stdio's buffer, where the error shows only
  // on flushing; the long ones fail while converting.
  const Case cases[] = {
      {Bytes(10), Direction::FromDevice},
      {Bytes(1000000), Direction::FromDevice},
      {Pcm16Wav(8000, 1, std::vector<std::int16_t>(10, 100)), Direction::ToDevice},
      {Pcm16Wav(8000, 1, std::vector<std::int16_t>(300000, 100)), Direction::ToDevice},
      // A data size that claims far more than the file holds: the full disk is still named.
      {WavImage()
           .Riff()
           .Format(1, 1, 8000, 2, 16)
           .ChunkHeader("data", 0x7FFFF000)
           .Raw(Bytes(600000, 1))
           .bytes(),
       Direction::ToDevice},
  };
  for (const Case& c : cases) {
    for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
      std::FILE* in = StreamOf(c.input);
      std::FILE* full = std::fopen("/dev/full", "wb");
      ASSERT_NE(full, nullptr);
      std::FILE* log = TemporaryStream();
      // The result is checked before fclose, so ConvertFile must itself flush or otherwise notice
      // the failed write.
      EXPECT_EQ(ConvertFile(in, full, c.direction, device, log), convWriteError);
      EXPECT_EQ(TextOf(log).find("Total time"), std::string::npos);
      std::fclose(in);
      std::fclose(full);
      std::fclose(log);
    }
  }
}

}  // namespace
