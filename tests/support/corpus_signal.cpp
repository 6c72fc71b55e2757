/*
 * Makes repeatable test input from a seed and compares digests of the results with recorded ones.
 * Noise feeds both generators, and each call starts its own from the seed, so equal arguments give
 * equal data whatever was made before. Digests are held in maps keyed by name, which keeps the
 * printed table and the leftover differences in name order.
 */
#include "corpus_signal.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// No libm: sin() may round differently from one C runtime to the next.
class Noise {
 public:
  // The added 1 starts seed 0 at state 1; a zero state would stay zero through every shift and
  // xor.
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

}  // namespace

std::vector<std::int16_t> CorpusSignal(std::uint32_t rate, std::size_t samples, std::uint64_t seed) {
  Noise noise(seed);
  std::vector<std::int16_t> out(samples);
  std::uint64_t phase = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    // From 50 Hz up to half the rate over the whole signal, as a 32-bit phase step.
    std::uint64_t hz = 50 + (rate / 2) * i / samples;
    // The low 32 bits of phase are one cycle: 1000 Hz at a rate of 8000 adds 2^29, an eighth of a
    // turn. Carries above them are masked off below.
    phase += (hz << 32) / rate;
    std::int64_t ramp = static_cast<std::int64_t>((phase >> 16) & 0xFFFF) - 32768;
    // Folds the ramp into a triangle: -32768 gives 32768, and 0 gives -32768.
    std::int64_t triangle = 2 * (ramp < 0 ? -ramp : ramp) - 32768;
    // Peaks at 40960 plus up to 4095 of noise, so the clamp below is needed: 45055 cast straight
    // to 16 bits would wrap to -20481.
    std::int64_t value = triangle * 5 / 4 + static_cast<std::int16_t>(noise.Next()) / 8;
    out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
  }
  return out;
}

Bytes CorpusNoise(std::size_t count, std::uint64_t seed) {
  Noise noise(seed);
  Bytes bytes(count);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(noise.Next());
  return bytes;
}

std::uint64_t CorpusDigest(const Bytes& bytes, const std::string& text) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  auto add = [&](std::uint8_t b) { hash = (hash ^ b) * 0x100000001B3u; };
  for (std::uint8_t b : bytes) add(b);
  for (char c : text) add(static_cast<std::uint8_t>(c));
  return hash;
}

std::string DigestTable(const std::map<std::string, std::uint64_t>& digests) {
  std::string table;
  for (const auto& [name, digest] : digests) {
    char line[160];
    std::snprintf(line, sizeof line, "{\"%s\", 0x%016" PRIx64 "u},\n", name.c_str(), digest);
    table += line;
  }
  return table;
}

std::vector<std::string> DigestDifferences(const std::map<std::string, std::uint64_t>& digests,
                                           std::span<const RecordedDigest> recorded) {
  std::vector<std::string> differences;
  // Starts as a copy of all digests and loses each recorded name, so what is left was made but not
  // recorded.
  std::map<std::string, std::uint64_t> unrecorded = digests;
  for (const RecordedDigest& entry : recorded) {
    auto found = digests.find(entry.name);
    if (found == digests.end()) {
      differences.push_back(std::string(entry.name) + ": not made");
    } else if (found->second != entry.digest) {
      differences.push_back(std::string(entry.name) + ": other bytes");
    }
    unrecorded.erase(entry.name);
  }
  for (const auto& [name, digest] : unrecorded) differences.push_back(name + ": not recorded");
  return differences;
}
