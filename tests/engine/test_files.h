// In-memory fixtures for the engine's tests: WAV images built byte by byte,
// and temporary streams holding them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "convert.h"

using Bytes = std::vector<std::uint8_t>;

// A WAV image assembled chunk by chunk, so that tests can lay out odd files.
class WavImage {
 public:
  WavImage& Riff(const char* id = "RIFF", const char* form = "WAVE");
  WavImage& Chunk(const char* id, const Bytes& body, bool pad = true);
  WavImage& ChunkHeader(const char* id, std::uint32_t size);  // a header whose size may lie
  WavImage& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                   std::uint16_t bits, std::uint32_t size = 16);
  WavImage& Raw(const Bytes& bytes);
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// A whole PCM WAV file holding 16-bit samples (interleaved when stereo).
Bytes Pcm16Wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples);
// A whole PCM WAV file holding 8-bit samples.
Bytes Pcm8Wav(std::uint32_t rate, std::uint16_t channels, const Bytes& samples);

void PutU16(Bytes& out, std::uint16_t v);
void PutU32(Bytes& out, std::uint32_t v);
void PutId(Bytes& out, const char* id);

// A temporary file holding `bytes`, positioned at its start.
std::FILE* StreamOf(const Bytes& bytes);
Bytes ContentsOf(std::FILE* stream);
std::string TextOf(std::FILE* stream);

struct Conversion {
  ConvResult result;
  Bytes output;
  std::string log;
};

Conversion Convert(const Bytes& input, int toWav, int device);

// The 16-bit samples of a WAV file that the engine wrote (after its 44-byte header).
std::vector<std::int16_t> WavSamples(const Bytes& wav);
