/*
 * Builds WAV images in memory. WavImage appends little-endian fields and chunks to one buffer in
 * the order of the calls, and bytes() writes the RIFF size into a copy at the end, so Riff() has
 * to come first. The whole-file helpers below are chains of those calls.
 */
#include "wav_files.h"

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutId(Bytes& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

WavImage& WavImage::Riff(const char* id, const char* form) {
  PutId(bytes_, id);
  PutU32(bytes_, 0);  // filled in by bytes()
  PutId(bytes_, form);
  return *this;
}

WavImage& WavImage::RiffSize(std::uint32_t size) {
  riffSize_ = size;
  return *this;
}

WavImage& WavImage::ChunkHeader(const char* id, std::uint32_t size) {
  PutId(bytes_, id);
  PutU32(bytes_, size);
  return *this;
}

WavImage& WavImage::Chunk(const char* id, const Bytes& body, bool pad) {
  ChunkHeader(id, static_cast<std::uint32_t>(body.size()));
  Raw(body);
  // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's size: a 3-byte
  // body says 3 and takes 4.
  if (pad && body.size() % 2) bytes_.push_back(0);
  return *this;
}

WavImage& WavImage::Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                           std::uint16_t blockAlign, std::uint16_t bits, std::uint32_t size) {
  ChunkHeader("fmt ", size);
  PutU16(bytes_, tag);
  PutU16(bytes_, channels);
  PutU32(bytes_, rate);
  PutU32(bytes_, rate * blockAlign);
  PutU16(bytes_, blockAlign);
  PutU16(bytes_, bits);
  // Zeros fill whatever size claims beyond the 16 bytes of fields. A size below 16 still writes
  // all 16, so the header then understates the body.
  for (std::uint32_t i = 16; i < size; ++i) bytes_.push_back(0);
  return *this;
}

WavImage& WavImage::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes WavImage::bytes() const {
  Bytes image = bytes_;
  if (image.size() >= 8) {
    // The size leaves out the id and the size field itself: three mono 16-bit samples make a
    // 50-byte image that says 42.
    std::uint32_t size = riffSize_.value_or(static_cast<std::uint32_t>(image.size() - 8));
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  }
  return image;
}

Bytes Pcm16Wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  Bytes data;
  for (std::int16_t s : samples) PutU16(data, static_cast<std::uint16_t>(s));
  return WavImage().Riff().Format(1, channels, rate, 2 * channels, 16).Chunk("data", data).bytes();
}

Bytes Pcm8Wav(std::uint32_t rate, std::uint16_t channels, const Bytes& samples) {
  return WavImage().Riff().Format(1, channels, rate, channels, 8).Chunk("data", samples).bytes();
}

Bytes DeviceWavHeader(std::uint32_t dataBytes) {
  // 36 is the 44-byte header less its first 8 bytes. Set by hand, because no data follows for
  // bytes() to count.
  return WavImage().Riff().RiffSize(dataBytes + 36).Format(1, 1, 8000, 2, 16).ChunkHeader("data", dataBytes).bytes();
}

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Text(std::initializer_list<unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

std::string WavFile(std::uint16_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples) {
  return Text(Pcm16Wav(rate, channels, samples));
}
