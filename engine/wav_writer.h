// The header and samples of the mono WAV files msgwav writes: 16-bit PCM, or
// 8-bit G.711 or GSM 06.10 with the fact chunk that non-PCM WAV needs.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "formats.h"
#include "stream_io.h"

inline constexpr std::uint32_t kWavHeaderSize = 44;  // of 16-bit PCM
inline constexpr std::uint32_t kMostWavHeaderSize = 60;
// The most samples a 16-bit mono WAV file holds: its header's sizes (2 bytes
// a sample, plus 36) must fit their 32 bits.
inline constexpr std::uint64_t kMaxWavSamples = (UINT32_MAX - (kWavHeaderSize - 8)) / 2;

// The size of the header MakeWavHeader writes for `codec`.
constexpr std::uint32_t WavHeaderSize(Codec codec) {
  return codec == Codec::Pcm16 ? kWavHeaderSize : codec == Codec::Gsm ? kMostWavHeaderSize : 58;
}

// The header of `dataBytes` bytes of `codec` (Pcm16, ALaw, ULaw or Gsm) at
// `rate` Hz, holding `samples` samples, written at `out`; its size. GSM is
// Microsoft's GSM 6.10: 65-byte blocks of 320 samples, said in the two
// bytes beyond WAVEFORMATEX.
inline std::uint32_t MakeWavHeader(std::uint8_t* out, Codec codec, std::uint32_t rate,
                                   std::uint32_t dataBytes, std::uint32_t samples) {
  const bool pcm = codec == Codec::Pcm16;
  const bool gsm = codec == Codec::Gsm;
  const std::uint16_t blockAlign = pcm ? 2 : gsm ? 65 : 1;
  const std::uint32_t fmtSize = pcm ? 16 : gsm ? 20 : 18;  // WAVEFORMATEX beyond PCM, and its extra bytes
  const std::uint32_t size = WavHeaderSize(codec);
  std::uint32_t at = 0;
  auto id = [&](const char* name) {
    std::memcpy(out + at, name, 4);
    at += 4;
  };
  auto u32 = [&](std::uint32_t v) {
    engine_io::StoreU32(out + at, v);
    at += 4;
  };
  auto u16 = [&](std::uint16_t v) {
    engine_io::StoreU16(out + at, v);
    at += 2;
  };
  // Odd data is followed by RIFF's pad byte, as ffmpeg writes it: readers
  // that walk the chunks would otherwise misread what follows.
  const std::uint32_t pad = dataBytes & 1;
  id("RIFF");
  u32(dataBytes > UINT32_MAX - (size - 8) - pad ? UINT32_MAX : dataBytes + size - 8 + pad);
  id("WAVE");
  id("fmt ");
  u32(fmtSize);
  u16(pcm ? 1 : gsm ? 0x31 : codec == Codec::ALaw ? 6 : 7);
  u16(1);  // mono
  u32(rate);
  u32(gsm ? rate * 65 / 320 : rate * blockAlign);
  u16(blockAlign);
  u16(gsm ? 0 : static_cast<std::uint16_t>(8 * blockAlign));
  if (gsm) {
    u16(2);
    u16(320);
  }
  if (!pcm) {
    if (!gsm) u16(0);
    id("fact");
    u32(4);
    u32(samples);
  }
  id("data");
  u32(dataBytes);
  return at;
}

// A Sun audio file's header of `dataBytes` bytes of µ-law at `rate` Hz, mono,
// big-endian as the format has it; its size.
inline constexpr std::uint32_t kAuHeaderSize = 24;
inline std::uint32_t MakeAuHeader(std::uint8_t* out, std::uint32_t rate, std::uint32_t dataBytes) {
  const std::uint32_t fields[] = {0x2E736E64, kAuHeaderSize, dataBytes, 1 /* µ-law */, rate, 1};
  for (std::uint32_t i = 0; i < 6; ++i)
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<std::uint8_t>(fields[i] >> (24 - 8 * b));
  return kAuHeaderSize;
}

// The header of `samples` 16-bit samples at `rate` Hz.
inline void PutWavHeader(engine_io::BlockWriter& writer, std::uint32_t samples, std::uint32_t rate) {
  std::uint8_t header[kWavHeaderSize];
  writer.PutBytes(header, MakeWavHeader(header, Codec::Pcm16, rate, 2 * samples, samples));
}

// WAV samples are little-endian whatever the machine.
inline void PutWavSamples(engine_io::BlockWriter& writer, std::int16_t* samples, std::size_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < count; ++i) {
      auto v = static_cast<std::uint16_t>(samples[i]);
      samples[i] = static_cast<std::int16_t>(v >> 8 | v << 8);
    }
  }
  writer.PutBytes(samples, count * sizeof *samples);
}
