// --hq's converter at every pair of rates in a table, a digest of its values
// for each: tests/media/soxr_digests_test.cpp holds them against the ones
// recorded on a processor with FMA, and the page's build of libsoxr
// (tests/web/soxr_digests.cpp) against the same.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "corpus_signal.h"
#include "soxr_resampler.h"

// Every value's bits, a tenth of a second of the corpus signal from `in` to `out`.
inline Bytes SoxrValues(std::uint32_t in, std::uint32_t out) {
  const std::vector<std::int16_t> signal = CorpusSignal(in, in / 10, in);
  const std::vector<double> values(signal.begin(), signal.end());
  Bytes bytes;
  auto add = [&](const double* made, int count) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(made);
    bytes.insert(bytes.end(), first, first + count * sizeof(double));
  };
  SoxrResampler resampler(in, out);
  resampler.Process(values.data(), static_cast<int>(values.size()), add);
  resampler.Process(nullptr, 0, add);
  return bytes;
}

// "IN-to-OUT": the digest of SoxrValues(IN, OUT). The rates recordings come
// at, and odd ones; to the device's and to the rates that other outputs may take.
inline std::map<std::string, std::uint64_t> SoxrDigests() {
  const std::uint32_t inputs[] = {8000,  11025, 12000, 16000, 22050,  24000,  32000, 37800,
                                  44100, 48000, 88200, 96000, 176400, 192000, 7999,  44056};
  const std::uint32_t outputs[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
  std::map<std::string, std::uint64_t> digests;
  for (std::uint32_t out : outputs) {
    for (std::uint32_t in : inputs) {
      if (in != out)
        digests[std::to_string(in) + "-to-" + std::to_string(out)] = CorpusDigest(SoxrValues(in, out), "");
    }
  }
  return digests;
}
