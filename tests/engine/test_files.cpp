#include "test_files.h"

#include <cstring>
#include <stdexcept>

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
  PutU32(bytes_, 0);  // the reader never looks at the RIFF size
  PutId(bytes_, form);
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
  for (std::uint32_t i = 16; i < size; ++i) bytes_.push_back(0);
  return *this;
}

WavImage& WavImage::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes Pcm16Wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  Bytes data;
  for (std::int16_t s : samples) PutU16(data, static_cast<std::uint16_t>(s));
  return WavImage().Riff().Format(1, channels, rate, 2 * channels, 16).Chunk("data", data).bytes();
}

Bytes Pcm8Wav(std::uint32_t rate, std::uint16_t channels, const Bytes& samples) {
  return WavImage().Riff().Format(1, channels, rate, channels, 8).Chunk("data", samples).bytes();
}

std::FILE* StreamOf(const Bytes& bytes) {
  std::FILE* f = std::tmpfile();
  if (!f) throw std::runtime_error("tmpfile failed");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

Bytes ContentsOf(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  Bytes out;
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
    out.insert(out.end(), buffer, buffer + got);
  return out;
}

std::string TextOf(std::FILE* stream) {
  Bytes b = ContentsOf(stream);
  return std::string(b.begin(), b.end());
}

Conversion Convert(const Bytes& input, int toWav, int device) {
  std::FILE* in = StreamOf(input);
  std::FILE* out = std::tmpfile();
  std::FILE* log = std::tmpfile();
  Conversion c;
  c.result = ConvertFile(in, out, toWav, device, log);
  c.output = ContentsOf(out);
  c.log = TextOf(log);
  std::fclose(in);
  std::fclose(out);
  std::fclose(log);
  return c;
}

std::vector<std::int16_t> WavSamples(const Bytes& wav) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8));
  return samples;
}
