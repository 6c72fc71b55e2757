// WAV files built byte by byte, for tests, benchmarks and fuzz seeds: whole
// PCM files, and odd ones laid out chunk by chunk.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& out, std::uint16_t v);
void PutU32(Bytes& out, std::uint32_t v);
void PutId(Bytes& out, const char* id);

// A WAV image assembled chunk by chunk. Its RIFF size is the image's own
// unless RiffSize() says otherwise.
class WavImage {
 public:
  WavImage& Riff(const char* id = "RIFF", const char* form = "WAVE");
  WavImage& RiffSize(std::uint32_t size);
  WavImage& Chunk(const char* id, const Bytes& body, bool pad = true);
  WavImage& ChunkHeader(const char* id, std::uint32_t size);  // a header whose size may lie
  WavImage& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                   std::uint16_t bits, std::uint32_t size = 16);
  WavImage& Raw(const Bytes& bytes);
  Bytes bytes() const;

 private:
  Bytes bytes_;
  std::optional<std::uint32_t> riffSize_;
};

// A whole PCM WAV file holding 16-bit samples (interleaved when stereo).
Bytes Pcm16Wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples);
// A whole PCM WAV file holding 8-bit samples.
Bytes Pcm8Wav(std::uint32_t rate, std::uint16_t channels, const Bytes& samples);

// The 44-byte header of a 16-bit mono 8000 Hz WAV file that says it holds
// `dataBytes`, as a program writing to a pipe gives it.
Bytes DeviceWavHeader(std::uint32_t dataBytes);

// Bytes as the text that files are written from and read into.
std::string Text(const Bytes& bytes);
std::string Text(std::initializer_list<unsigned char> bytes);

// The same as Pcm16Wav, as text.
std::string WavFile(std::uint16_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples);
