// ConvertFile from a device file of either format to WAV.
#include <cstdint>
#include <cstring>
#include <string>

#include "callback_stream.h"
#include "convert.h"
#include "fuzz_check.h"

namespace {

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
    MemoryInput in(data, size);
    MemoryOutput out(SIZE_MAX);
    MemoryOutput log(SIZE_MAX, SIZE_MAX);
    // Started mid-file: the whole file is converted all the same.
    if (size > 0) std::fseek(in.get(), static_cast<long>(size / 2), SEEK_SET);
    FUZZ_CHECK(ConvertFile(in.get(), out.get(), Direction::FromDevice, device, log.get()) == convOk);
    std::fflush(out.get());
    std::fflush(log.get());

    // Every byte is a valid code: one sample per A-law byte, two per ADPCM byte.
    const std::uint64_t samples = static_cast<std::uint64_t>(size) * (device == dfTR62XX ? 2 : 1);
    FUZZ_CHECK(out.size() == 44 + 2 * samples);
    const std::string& h = out.head();
    FUZZ_CHECK(h.compare(0, 4, "RIFF") == 0 && h.compare(8, 8, "WAVEfmt ") == 0 &&
               h.compare(36, 4, "data") == 0);
    FUZZ_CHECK(U32At(h, 4) == 36 + 2 * samples);
    FUZZ_CHECK(U32At(h, 40) == 2 * samples);
    FUZZ_CHECK(log.head().find("Total time") != std::string::npos);
  }
  return 0;
}
