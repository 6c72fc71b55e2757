// Streams that fail, shrink or lie about their size, built with fopencookie.
#include <gtest/gtest.h>

#include <cstring>

#include "streams.h"
#include "test_files.h"

namespace {

struct FakeInput {
  Bytes content;                          // what reads deliver
  std::int64_t reportedSize = -1;         // what seeking to the end reports; -1: the content's size
  std::size_t failReadsAfter = SIZE_MAX;  // a read past this many bytes fails
  bool seekFails = false;
  std::size_t position = 0;
};

ssize_t FakeRead(void* cookie, char* buffer, size_t size) {
  auto* in = static_cast<FakeInput*>(cookie);
  if (in->position >= in->failReadsAfter) {
    errno = EIO;
    return -1;
  }
  std::size_t available = in->position < in->content.size() ? in->content.size() - in->position : 0;
  std::size_t n = std::min({size, available, in->failReadsAfter - in->position});
  if (n > 0) std::memcpy(buffer, in->content.data() + in->position, n);
  in->position += n;
  return static_cast<ssize_t>(n);
}

int FakeSeek(void* cookie, off64_t* offset, int whence) {
  auto* in = static_cast<FakeInput*>(cookie);
  if (in->seekFails) {
    errno = ESPIPE;
    return -1;
  }
  std::int64_t end = in->reportedSize >= 0 ? in->reportedSize : static_cast<std::int64_t>(in->content.size());
  std::int64_t base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? static_cast<std::int64_t>(in->position)
                                           : end;
  in->position = static_cast<std::size_t>(base + *offset);
  *offset = base + *offset;
  return 0;
}

std::FILE* Open(FakeInput& in) {
  cookie_io_functions_t io{FakeRead, nullptr, FakeSeek, nullptr};
  return fopencookie(&in, "rb", io);
}

struct Outcome {
  ConvResult result;
  Bytes output;
  std::string log;
};

Outcome ConvertFake(FakeInput& in, Direction direction, DeviceFormat device) {
  std::FILE* input = Open(in);
  std::FILE* output = TemporaryStream();
  std::FILE* log = TemporaryStream();
  Outcome o{ConvertFile(input, output, direction, device, log), ContentsOf(output), TextOf(log)};
  std::fclose(input);
  std::fclose(output);
  std::fclose(log);
  return o;
}

TEST(StreamFailure, SizesBeyondTheHeaderFieldsAreRefusedBeforeWriting) {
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
    FakeInput in;
    in.reportedSize = c.size;
    Outcome o = ConvertFake(in, Direction::FromDevice, c.device);
    EXPECT_EQ(o.result, c.result);
    if (c.result == convTooLarge) {
      EXPECT_TRUE(o.output.empty());
      EXPECT_TRUE(o.log.empty());
    } else {
      ASSERT_GE(o.output.size(), 44u);
      std::uint32_t dataSize =
          o.output[40] | o.output[41] << 8 | o.output[42] << 16 | std::uint32_t(o.output[43]) << 24;
      EXPECT_EQ(dataSize, c.dataSize);
    }
  }
}

TEST(StreamFailure, UnmeasurableInputIsRefused) {
  FakeInput in;
  in.content = Bytes(10);
  in.seekFails = true;
  Outcome o = ConvertFake(in, Direction::FromDevice, dfMB17X);
  EXPECT_EQ(o.result, convTooLarge);
  EXPECT_TRUE(o.output.empty());
}

TEST(StreamFailure, InputShrinkingWhileReadIsAReadError) {
  FakeInput in;
  in.content = Bytes(500, 0xD5);
  in.reportedSize = 1000;
  Outcome o = ConvertFake(in, Direction::FromDevice, dfMB17X);
  EXPECT_EQ(o.result, convReadError);
  // Progress went as far as the bytes that were there.
  EXPECT_NE(o.log.find("\rProgress: 50%"), std::string::npos);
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
  Bytes wav = Pcm16Wav(44100, 2, std::vector<std::int16_t>(20000, 100));
  const Case cases[] = {
      {"device file", Bytes(100000), 50000, Direction::FromDevice},
      {"WAV header", wav, 20, Direction::ToDevice},
      {"WAV frames", wav, 30000, Direction::ToDevice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
      FakeInput in;
      in.content = c.content;
      in.failReadsAfter = c.failAfter;
      EXPECT_EQ(ConvertFake(in, c.direction, device).result, convReadError);
    }
  }
}

TEST(StreamFailure, FullDiskIsAWriteError) {
  struct Case {
    Bytes input;
    Direction direction;
  };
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
      EXPECT_EQ(ConvertFile(in, full, c.direction, device, log), convWriteError);
      EXPECT_EQ(TextOf(log).find("Total time"), std::string::npos);
      std::fclose(in);
      std::fclose(full);
      std::fclose(log);
    }
  }
}

}  // namespace
