// Reading RIFF/WAVE input: the header walk that the window's WAV reader
// makes, and the check of a whole file by it. wav_frames.h reads the frames.
#pragma once

#include <cstdint>
#include <cstdio>

#include "conversion.h"

// The 16-byte PCM record at the start of a "fmt " chunk body.
struct WavFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// The largest frame accepted, in bytes.
inline constexpr unsigned kMaxBlockAlign = 4;

// Checks the header and leaves `input` at the first byte of the data chunk's
// body. convNotWav, convUnknownCodec, convDamaged, or convReadError when the
// stream itself fails.
ConvResult ReadWavHeader(std::FILE* input, WavFormat& format, std::uint32_t& frameCount);

// Whether the standard path takes the whole file `input` holds, read from
// its start: convOk, or ReadWavHeader's answer. A data size left as programs
// writing a WAV file to a pipe leave it, unable to go back (ffmpeg's
// 0xFFFFFFFF, sox's a little under 2^31), reaching past the file's end, is
// convDamaged here: another reader takes such a file to its end. The stream's
// position is left anywhere.
ConvResult CheckWavFile(std::FILE* input);

// Where a file does not hold GSM 06.10 as Microsoft's GSM 6.10 WAV has it
// (format 0x31, mono, 8000 Hz, 65-byte blocks of 320 samples), and what it
// has instead.
enum class GsmWavFault : std::uint8_t {
  None,
  FormatTag,        // found: the tag
  Channels,         // found: the channels
  SampleRate,       // found: the rate
  BlockAlign,       // found: the block's bytes
  SamplesPerBlock,  // found: the samples a block says it holds, 0 where it says none
  CutBlock,         // found: the bytes of the last block
};

struct GsmWavLayout {
  std::uint32_t dataSize = 0;           // whole blocks, within the file
  std::uint32_t samples = UINT32_MAX;   // the fact chunk's count, where it comes before the data
  GsmWavFault fault = GsmWavFault::None;
  std::uint32_t found = 0;
  bool gsm = false;  // its format tag is GSM 6.10's, whatever the rest of the header says
};

// Reads a GSM 6.10 WAV file's header from the stream's start, and leaves
// `input` at its first block. convNotWav, convUnknownCodec (another
// format), convDamaged (and the fault), or convReadError.
ConvResult ReadGsmWavHeader(std::FILE* input, GsmWavLayout& layout);

// A G.711 WAV file as telephone systems write it: µ-law (tag 7) or A-law
// (tag 6), mono, a byte a sample, at the rate it states.
struct G711WavLayout {
  bool uLaw = false;
  std::uint32_t rate = 0;
  std::uint32_t dataSize = 0;          // within the file
  std::uint32_t samples = UINT32_MAX;  // the fact chunk's count, where it comes before the data
};

// Reads a G.711 WAV file's header from the stream's start, and leaves
// `input` at its first code. convNotWav, convUnknownCodec (another format or
// layout), convDamaged, or convReadError.
ConvResult ReadG711WavHeader(std::FILE* input, G711WavLayout& layout);
