#include "wav_reader.h"

#include <cstring>

#include "stream_io.h"

using engine_io::LoadU16;
using engine_io::LoadU32;

namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFormatRecordSize = 16;

// A short read is the file's shape unless the stream reports an error.
ConvResult ShortRead(std::FILE* input, ConvResult shape) {
  return std::ferror(input) ? convReadError : shape;
}

// Moves past the rest of a chunk body and the pad byte RIFF puts after a
// body of odd size. `offset` may be negative for a format chunk that
// declares fewer bytes than its record.
ConvResult SkipBody(std::FILE* input, std::int64_t offset, std::uint32_t declaredSize) {
  offset += declaredSize & 1;
  if (offset != 0 && !engine_io::Seek(input, offset, SEEK_CUR)) return convReadError;
  return convOk;
}

// Walks the chunks from the stream's position to the first one called `id`,
// leaving the stream at its body.
ConvResult FindChunk(std::FILE* input, const char (&id)[5], std::uint32_t& size) {
  for (;;) {
    std::uint8_t header[kChunkHeaderSize];
    if (std::fread(header, 1, sizeof header, input) != sizeof header) return ShortRead(input, convDamaged);
    size = LoadU32(header + 4);
    if (std::memcmp(header, id, 4) == 0) return convOk;
    if (ConvResult r = SkipBody(input, size, size); r != convOk) return r;
  }
}

// Walks the chunks after the format chunk to the data, reading the fact
// chunk's count on the way, and leaves the stream at the data's body. A size
// beyond the file's end is as much as the file holds, as a pipe leaves it.
ConvResult FindData(std::FILE* input, std::int64_t fileSize, std::uint32_t& dataSize,
                    std::uint32_t& samples) {
  for (;;) {
    std::uint8_t header[kChunkHeaderSize];
    if (std::fread(header, 1, sizeof header, input) != sizeof header) return ShortRead(input, convDamaged);
    const std::uint32_t size = LoadU32(header + 4);
    if (std::memcmp(header, "data", 4) == 0) {
      dataSize = size;
      break;
    }
    std::int64_t rest = size;
    if (std::memcmp(header, "fact", 4) == 0 && size >= 4) {
      std::uint8_t count[4];
      if (std::fread(count, 1, sizeof count, input) != sizeof count) return ShortRead(input, convDamaged);
      samples = LoadU32(count);
      rest -= 4;
    }
    if (ConvResult r = SkipBody(input, rest, size); r != convOk) return r;
  }
  const std::int64_t dataStart = engine_io::Tell(input);
  if (dataStart < 0) return convReadError;
  const std::int64_t held = fileSize - dataStart;
  if (held < dataSize) dataSize = static_cast<std::uint32_t>(held);
  return convOk;
}

// The file's size, and the stream past a RIFF WAVE file's 12 first bytes.
ConvResult OpenRiff(std::FILE* input, std::int64_t& fileSize) {
  if (!engine_io::Seek(input, 0, SEEK_END)) return convReadError;
  fileSize = engine_io::Tell(input);
  if (fileSize < 0 || !engine_io::Seek(input, 0, SEEK_SET)) return convReadError;
  std::uint8_t riff[12];
  if (std::fread(riff, 1, sizeof riff, input) != sizeof riff) return ShortRead(input, convNotWav);
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return convNotWav;
  return convOk;
}

}  // namespace

ConvResult ReadWavHeader(std::FILE* input, WavFormat& format, std::uint32_t& frameCount) {
  std::uint8_t riff[12];
  if (std::fread(riff, 1, sizeof riff, input) != sizeof riff) return ShortRead(input, convNotWav);
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return convNotWav;

  std::uint32_t formatSize = 0;
  if (ConvResult r = FindChunk(input, "fmt ", formatSize); r != convOk) return r;
  std::uint8_t record[kFormatRecordSize];
  if (std::fread(record, 1, sizeof record, input) != sizeof record) return ShortRead(input, convDamaged);
  format.formatTag = LoadU16(record);
  format.channels = LoadU16(record + 2);
  format.sampleRate = LoadU32(record + 4);
  format.byteRate = LoadU32(record + 8);
  format.blockAlign = LoadU16(record + 12);
  format.bitsPerSample = LoadU16(record + 14);
  if (format.formatTag != 1) return convUnknownCodec;
  // A chunk declaring fewer than 16 bytes ends before the record does: step back to its end.
  std::int64_t rest = static_cast<std::int64_t>(formatSize) - static_cast<std::int64_t>(kFormatRecordSize);
  if (ConvResult r = SkipBody(input, rest, formatSize); r != convOk) return r;

  std::uint32_t dataSize = 0;
  if (ConvResult r = FindChunk(input, "data", dataSize); r != convOk) return r;
  if (format.blockAlign != 1 && format.blockAlign != 2 && format.blockAlign != 4) return convDamaged;
  // The rate divides the clocks' period and the playing time.
  if (format.sampleRate == 0) return convDamaged;
  frameCount = dataSize / format.blockAlign;
  if (frameCount == 0) return convDamaged;
  return convOk;
}

ConvResult CheckWavFile(std::FILE* input) {
  WavFormat format;
  std::uint32_t frames = 0;
  if (!engine_io::Seek(input, 0, SEEK_SET)) return convReadError;
  if (ConvResult r = ReadWavHeader(input, format, frames); r != convOk) return r;
  std::int64_t dataStart = engine_io::Tell(input);
  if (dataStart < 0 || !engine_io::Seek(input, 0, SEEK_END)) return convReadError;
  std::int64_t fileSize = engine_io::Tell(input);
  std::uint64_t declared = std::uint64_t{frames} * format.blockAlign;
  bool leftUnknown = declared >= 0x7FFFF000u - kMaxBlockAlign && static_cast<std::int64_t>(declared) > fileSize - dataStart;
  return leftUnknown ? convDamaged : convOk;
}

ConvResult ReadGsmWavHeader(std::FILE* input, GsmWavLayout& layout) {
  layout = {};
  auto fault = [&layout](GsmWavFault what, std::uint32_t found, ConvResult result = convDamaged) {
    layout.fault = what;
    layout.found = found;
    return result;
  };
  std::int64_t fileSize = 0;
  if (ConvResult r = OpenRiff(input, fileSize); r != convOk) return r;

  std::uint32_t formatSize = 0;
  if (ConvResult r = FindChunk(input, "fmt ", formatSize); r != convOk) return r;
  // WAVEFORMATEX and the two bytes beyond it that say a block's samples.
  std::uint8_t record[20] = {};
  const std::size_t wanted = formatSize < sizeof record ? formatSize : sizeof record;
  if (std::fread(record, 1, wanted, input) != wanted) return ShortRead(input, convDamaged);
  if (wanted < kFormatRecordSize) return convDamaged;
  const std::uint16_t tag = LoadU16(record);
  if (tag != 0x31) return fault(GsmWavFault::FormatTag, tag, convUnknownCodec);
  layout.gsm = true;
  if (LoadU16(record + 2) != 1) return fault(GsmWavFault::Channels, LoadU16(record + 2));
  if (LoadU32(record + 4) != 8000) return fault(GsmWavFault::SampleRate, LoadU32(record + 4));
  if (LoadU16(record + 12) != 65) return fault(GsmWavFault::BlockAlign, LoadU16(record + 12));
  const std::uint16_t perBlock = wanted == sizeof record && LoadU16(record + 16) >= 2 ? LoadU16(record + 18) : 0;
  if (perBlock != 320) return fault(GsmWavFault::SamplesPerBlock, perBlock);
  if (ConvResult r = SkipBody(input, static_cast<std::int64_t>(formatSize) - static_cast<std::int64_t>(wanted),
                              formatSize);
      r != convOk)
    return r;

  if (ConvResult r = FindData(input, fileSize, layout.dataSize, layout.samples); r != convOk) return r;
  // sox counts the pad byte after an odd number of blocks in the data's size.
  if (layout.dataSize % 65 == 1 && layout.dataSize % 2 == 0) --layout.dataSize;
  if (layout.dataSize % 65 != 0) return fault(GsmWavFault::CutBlock, layout.dataSize % 65);
  return convOk;
}

ConvResult ReadG711WavHeader(std::FILE* input, G711WavLayout& layout) {
  layout = {};
  std::int64_t fileSize = 0;
  if (ConvResult r = OpenRiff(input, fileSize); r != convOk) return r;

  std::uint32_t formatSize = 0;
  if (ConvResult r = FindChunk(input, "fmt ", formatSize); r != convOk) return r;
  if (formatSize < kFormatRecordSize) return convDamaged;
  std::uint8_t record[kFormatRecordSize];
  if (std::fread(record, 1, sizeof record, input) != sizeof record) return ShortRead(input, convDamaged);
  const std::uint16_t tag = LoadU16(record);
  if (tag != 6 && tag != 7) return convUnknownCodec;
  // Mono, a byte a code, as telephone systems write it; anything else is a recording's business.
  if (LoadU16(record + 2) != 1 || LoadU16(record + 12) != 1 || LoadU16(record + 14) != 8)
    return convUnknownCodec;
  layout.uLaw = tag == 7;
  layout.rate = LoadU32(record + 4);
  if (layout.rate == 0) return convDamaged;
  if (ConvResult r = SkipBody(input, formatSize - kFormatRecordSize, formatSize); r != convOk) return r;
  return FindData(input, fileSize, layout.dataSize, layout.samples);
}
