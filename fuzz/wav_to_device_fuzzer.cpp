// ConvertFile from a WAV image to both device formats, held to the plain
// frame-at-a-time path of the engine's tests: same result, bytes and log.
#include <algorithm>
#include <cstdint>
#include <string>

#include "callback_stream.h"
#include "convert.h"
#include "fuzz_check.h"
#include "reference_path.h"
#include "wav_reader.h"

namespace {

// A WAV at a few hertz asks for thousands of samples per frame. Inputs that
// would give more than kMaxSamples are only checked up to their header: the
// same paths run at smaller sizes, and the fuzzer keeps its pace. Outputs
// beyond kOutputLimit fail like a full disk.
constexpr std::uint64_t kMaxSamples = 1 << 16;
constexpr std::size_t kOutputLimit = 1 << 14;

// The header's result, and roughly how many samples the conversion would produce.
ConvResult HeaderResult(const std::uint8_t* data, std::size_t size, std::uint64_t& samples) {
  MemoryInput in(data, size);
  WavFormat format;
  std::uint32_t frameCount = 0;
  ConvResult r = ReadWavHeader(in.get(), format, frameCount);
  if (r == convOk) {
    std::uint64_t present = (size - static_cast<std::size_t>(std::ftell(in.get()))) / format.blockAlign;
    samples = std::min<std::uint64_t>(frameCount, present) * 8000 / format.sampleRate + 8;
  }
  return r;
}

void Check(DeviceFormat device, const std::uint8_t* data, std::size_t size, ConvResult header) {
  MemoryInput in(data, size);
  MemoryOutput out(kOutputLimit, kOutputLimit);
  MemoryOutput log(kOutputLimit, kOutputLimit);
  const ConvResult r = ConvertFile(in.get(), out.get(), Direction::ToDevice, device, log.get());
  std::fflush(out.get());
  std::fflush(log.get());

  // A memory stream never fails to read; only a full output is a write error.
  FUZZ_CHECK(r == convOk || r == convNotWav || r == convUnknownCodec || r == convDamaged ||
             (r == convWriteError && out.full()));
  // No success over a lost byte.
  FUZZ_CHECK(!(r == convOk && out.full()));
  FUZZ_CHECK((log.head().find("Total time") != std::string::npos) == (r == convOk));
  if (header != convOk) {
    // A refused header is returned as it is, before anything is written.
    FUZZ_CHECK(r == header);
    FUZZ_CHECK(out.size() == 0 && log.size() == 0);
  }
  if (out.full()) return;

  MemoryInput again(data, size);
  const ReferenceRun ref = ReferenceWavToDevice(again.get(), device);
  FUZZ_CHECK(r == ref.result);
  FUZZ_CHECK(out.head() == std::string(ref.device.begin(), ref.device.end()));
  FUZZ_CHECK(log.head() == ref.log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t samples = 0;
  const ConvResult header = HeaderResult(data, size, samples);
  if (samples > kMaxSamples) return 0;
  Check(dfTR62XX, data, size, header);
  Check(dfMB17X, data, size, header);
  return 0;
}
