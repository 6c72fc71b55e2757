// soxr_digests: prints a digest of what --hq's converter makes of one
// signal, for each pair of rates in a table, a line each. Every processor
// is to print the same lines: tests/media/same_on_every_processor.cmake
// compares them under emulated processors with and without FMA.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "soxr_resampler.h"

namespace {

// FNV-1a over the values' bits: a changed last bit anywhere changes it.
struct Digest {
  std::uint64_t value = 0xcbf29ce484222325u;
  std::uint64_t count = 0;
  void Add(const double* values, int n) {
    for (int i = 0; i < n; ++i) {
      std::uint64_t bits;
      std::memcpy(&bits, &values[i], sizeof bits);
      for (int b = 0; b < 64; b += 8) value = (value ^ ((bits >> b) & 0xff)) * 0x100000001b3u;
    }
    count += static_cast<std::uint64_t>(n);
  }
};

// A tenth of a second of a rising triangle wave over noise, at `rate`,
// made without the libm functions in question.
std::vector<double> Signal(double rate) {
  std::vector<double> values(static_cast<std::size_t>(rate / 10));
  std::uint32_t noise = 12345;
  double phase = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    phase += 0.0002 + 0.2 * static_cast<double>(i) / static_cast<double>(values.size());
    if (phase >= 1) phase -= 1;
    const double triangle = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    values[i] = 0.5 * triangle + static_cast<double>(noise >> 8) / (1 << 24) * 0.1 - 0.05;
  }
  return values;
}

}  // namespace

int main() {
  // The rates recordings come at, and odd ones; to the device's and to the
  // rates other outputs may take.
  const double inputs[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 37800,
                           44100, 48000, 88200, 96000, 176400, 192000, 7999, 44056};
  const double outputs[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
  for (double out : outputs) {
    for (double in : inputs) {
      if (in == out) continue;
      const std::vector<double> signal = Signal(in);
      Digest digest;
      SoxrResampler resampler(in, out);
      auto add = [&](const double* values, int n) { digest.Add(values, n); };
      resampler.Process(signal.data(), static_cast<int>(signal.size()), add);
      resampler.Process(nullptr, 0, add);
      std::printf("%g -> %g: %" PRIu64 " values, %016" PRIx64 "\n", in, out, digest.count, digest.value);
    }
  }
}
