// ReadWavHeader alone, then the first frames it promises; and the GSM and
// G.711 WAV headers' readings of the same bytes.
#include <cstdint>
#include <cstring>

#include "callback_stream.h"
#include "fuzz_check.h"
#include "reference_path.h"
#include "wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryInput in(data, size);
  WavFormat format;
  std::uint32_t frameCount = 0;
  const ConvResult r = ReadWavHeader(in.get(), format, frameCount);
  FUZZ_CHECK(r == convOk || r == convNotWav || r == convUnknownCodec || r == convDamaged);
  const bool riffWave =
      size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
  FUZZ_CHECK((r == convNotWav) == !riffWave);

  // A GSM WAV header: whole blocks within the file, or why it is none.
  MemoryInput gsm(data, size);
  GsmWavLayout layout;
  const ConvResult g = ReadGsmWavHeader(gsm.get(), layout);
  FUZZ_CHECK(g == convOk || g == convNotWav || g == convUnknownCodec || g == convDamaged);
  FUZZ_CHECK((g == convNotWav) == !riffWave);
  FUZZ_CHECK((g == convUnknownCodec) == (layout.fault == GsmWavFault::FormatTag));
  FUZZ_CHECK(g != convOk || layout.fault == GsmWavFault::None);
  if (g == convOk) {
    const long start = std::ftell(gsm.get());
    FUZZ_CHECK(start >= 8 && layout.dataSize % 65 == 0 && start + layout.dataSize <= static_cast<long>(size));
    FUZZ_CHECK(std::memcmp(data + start - 8, "data", 4) == 0);
  }

  // A G.711 WAV header: its codes within the file, at a rate it states.
  MemoryInput g711(data, size);
  G711WavLayout law;
  const ConvResult u = ReadG711WavHeader(g711.get(), law);
  FUZZ_CHECK(u == convOk || u == convNotWav || u == convUnknownCodec || u == convDamaged);
  FUZZ_CHECK((u == convNotWav) == !riffWave);
  if (u == convOk) {
    const long start = std::ftell(g711.get());
    FUZZ_CHECK(start >= 8 && start + law.dataSize <= static_cast<long>(size) && law.rate != 0);
    FUZZ_CHECK(std::memcmp(data + start - 8, "data", 4) == 0);
  }
  if (r != convOk) return 0;

  FUZZ_CHECK(format.formatTag == 1);
  FUZZ_CHECK(format.blockAlign == 1 || format.blockAlign == 2 || format.blockAlign == 4);
  FUZZ_CHECK(format.sampleRate != 0);
  FUZZ_CHECK(frameCount >= 1);

  // The stream stands just after a "data" chunk header.
  const long at = std::ftell(in.get());
  FUZZ_CHECK(at >= 20 && static_cast<std::size_t>(at) <= size);
  FUZZ_CHECK(std::memcmp(data + at - 8, "data", 4) == 0);

  // Frames are read until the promised count or the bytes run out, whichever comes first.
  const std::size_t whole = (size - at) / format.blockAlign;
  for (std::uint32_t i = 0; i < frameCount && i < 64; ++i) {
    double value = 0;
    const ConvResult f = ReadWavFrame(in.get(), format, value);
    FUZZ_CHECK(f == (i < whole ? convOk : convDamaged));
    if (f != convOk) break;
    FUZZ_CHECK(value >= -65536 && value <= 65534 && value == static_cast<std::int32_t>(value));
  }
  return 0;
}
