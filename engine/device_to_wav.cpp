#include "device_to_wav.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "device_source.h"
#include "stream_io.h"

using engine_io::BlockWriter;
using engine_io::Log;

namespace {

constexpr std::uint32_t kWavHeaderSize = 44;
constexpr std::uint64_t kMaxField = UINT32_MAX;

void PutWavHeader(BlockWriter& writer, std::uint32_t samples) {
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
  engine_io::StoreU32(header + 24, kDeviceRate);
  engine_io::StoreU32(header + 28, kDeviceRate * 2);
  engine_io::StoreU16(header + 32, 2);
  engine_io::StoreU16(header + 34, 16);
  put(36, "data");
  engine_io::StoreU32(header + 40, dataSize);
  writer.PutBytes(header, sizeof header);
}

// WAV samples are little-endian whatever the machine.
void PutSamples(BlockWriter& writer, std::int16_t* samples, std::size_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < count; ++i) {
      auto v = static_cast<std::uint16_t>(samples[i]);
      samples[i] = static_cast<std::int16_t>(v >> 8 | v << 8);
    }
  }
  writer.PutBytes(samples, count * sizeof *samples);
}

}  // namespace

ConvResult ConvertDeviceToWav(std::FILE* input, std::FILE* output, DeviceFormat device, Log& log,
                              std::uint32_t& totalSeconds) {
  // The header's sizes (2 bytes a sample, plus 36) must fit their 32 bits.
  constexpr std::uint64_t kMaxSamples = (kMaxField - (kWavHeaderSize - 8)) / 2;
  std::uint32_t total = 0;
  if (ConvResult r = MeasureDeviceSamples(input, device, kMaxSamples, total); r != convOk) return r;
  totalSeconds = total / kDeviceRate;

  BlockWriter writer(output);
  PutWavHeader(writer, total);
  log.Opening();
  struct {
    BlockWriter& writer;
    void operator()(std::int16_t* samples, int count) { PutSamples(writer, samples, count); }
    bool Failed() const { return writer.Failed(); }
  } out{writer};
  ConvResult result = DecodeDeviceFile(input, device, total, log, out);
  if (result == convWriteError) return result;
  // What was decoded before a read failure still reaches the file.
  bool finished = writer.Finish();
  if (result != convOk) return result;
  return finished ? convOk : convWriteError;
}

