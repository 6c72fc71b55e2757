// A 16-bit mono PCM WAV file's header and samples, as msgwav writes them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "stream_io.h"

inline constexpr std::uint32_t kWavHeaderSize = 44;

// The header of `samples` samples at `rate` Hz.
inline void PutWavHeader(engine_io::BlockWriter& writer, std::uint32_t samples, std::uint32_t rate) {
  const std::uint32_t dataSize = 2 * samples;
  std::uint8_t header[kWavHeaderSize];
  auto put = [&header](std::size_t at, const char* id) { std::memcpy(header + at, id, 4); };
  put(0, "RIFF");
  engine_io::StoreU32(header + 4, dataSize + kWavHeaderSize - 8);
  put(8, "WAVE");
  put(12, "fmt ");
  engine_io::StoreU32(header + 16, 16);
  engine_io::StoreU16(header + 20, 1);  // PCM
  engine_io::StoreU16(header + 22, 1);  // mono
  engine_io::StoreU32(header + 24, rate);
  engine_io::StoreU32(header + 28, rate * 2);
  engine_io::StoreU16(header + 32, 2);
  engine_io::StoreU16(header + 34, 16);
  put(36, "data");
  engine_io::StoreU32(header + 40, dataSize);
  writer.PutBytes(header, sizeof header);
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
