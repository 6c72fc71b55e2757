// Every build gives the same bytes: conversions of a fixed corpus, in every
// direction, checked against digests recorded once. The same table holds on
// Linux and on Windows, at every optimisation level.
//
// After a deliberate change of the output, print the new table with
//   MSGWAV_PRINT_CORPUS_DIGESTS=1 engine_test --gtest_filter='Corpus.*'
// and replace corpus_digests.inc with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

// No libm: sin() may round differently from one C runtime to the next, and
// the inputs must be the same bytes everywhere.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
  }

 private:
  std::uint64_t state_;
};

// A triangle wave whose frequency rises through the band, loud enough to
// saturate, with noise over it: every stage of the path has work to do.
std::vector<std::int16_t> Signal(std::uint32_t rate, std::size_t samples, std::uint64_t seed) {
  Noise noise(seed);
  std::vector<std::int16_t> out(samples);
  std::uint64_t phase = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    // From 50 Hz up to half the rate over the whole signal, as a 32-bit phase step.
    std::uint64_t hz = 50 + (rate / 2) * i / samples;
    phase += (hz << 32) / rate;
    std::int64_t ramp = static_cast<std::int64_t>((phase >> 16) & 0xFFFF) - 32768;
    std::int64_t triangle = 2 * (ramp < 0 ? -ramp : ramp) - 32768;
    std::int64_t value = triangle * 5 / 4 + static_cast<std::int16_t>(noise.Next()) / 8;
    out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
  }
  return out;
}

std::uint64_t Fnv1a(const Bytes& bytes, const std::string& text) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  auto add = [&](std::uint8_t b) { hash = (hash ^ b) * 0x100000001B3u; };
  for (std::uint8_t b : bytes) add(b);
  for (char c : text) add(static_cast<std::uint8_t>(c));
  return hash;
}

struct Entry {
  const char* name;
  std::uint64_t digest;
};

constexpr Entry kRecorded[] = {
#include "corpus_digests.inc"
};

// Each conversion's output and progress lines, by name.
std::map<std::string, std::uint64_t> ConvertCorpus() {
  std::map<std::string, std::uint64_t> digests;
  const std::uint32_t rates[] = {4000, 7999, 8000, 8001, 11025, 16000, 22050, 32000, 44100, 48000, 96000, 192000};
  std::uint64_t seed = 1;
  for (std::uint32_t rate : rates) {
    for (std::uint16_t channels : {1, 2}) {
      for (int bits : {8, 16}) {
        std::vector<std::int16_t> samples = Signal(rate, (rate / 3 + 7) * channels, seed++);
        Bytes wav;
        if (bits == 16) {
          wav = Pcm16Wav(rate, channels, samples);
        } else {
          Bytes codes;
          for (std::int16_t s : samples) codes.push_back(static_cast<std::uint8_t>((s >> 8) + 128));
          wav = Pcm8Wav(rate, channels, codes);
        }
        for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
          std::string name = std::to_string(rate) + (channels == 1 ? "-mono-" : "-stereo-") +
                             std::to_string(bits) + (device == dfTR62XX ? "bit-to-tr" : "bit-to-mb");
          EngineRun c = Convert(wav, Direction::ToDevice, device);
          EXPECT_EQ(c.result, convOk) << name;
          digests[name] = Fnv1a(c.output, c.log);
        }
      }
    }
  }
  for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
    Noise noise(100 + device);
    Bytes message(24001);
    for (std::uint8_t& b : message) b = static_cast<std::uint8_t>(noise.Next());
    EngineRun c = Convert(message, Direction::FromDevice, device);
    EXPECT_EQ(c.result, convOk);
    digests[device == dfTR62XX ? "tr-to-wav" : "mb-to-wav"] = Fnv1a(c.output, c.log);
  }
  return digests;
}

TEST(Corpus, EveryConversionGivesTheRecordedBytes) {
  std::map<std::string, std::uint64_t> digests = ConvertCorpus();
  if (std::getenv("MSGWAV_PRINT_CORPUS_DIGESTS")) {
    for (const auto& [name, digest] : digests)
      std::cout << "{\"" << name << "\", 0x" << std::hex << std::setw(16) << std::setfill('0') << digest
                << std::dec << "u},\n";
  }
  EXPECT_EQ(digests.size(), std::size(kRecorded));
  for (const Entry& entry : kRecorded) {
    SCOPED_TRACE(entry.name);
    auto found = digests.find(entry.name);
    ASSERT_NE(found, digests.end());
    EXPECT_EQ(found->second, entry.digest);
  }
}

}  // namespace
