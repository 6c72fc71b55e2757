// The inputs every telephone codec's test runs through its codec and through
// spandsp: integer arithmetic alone, so the same on every system.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CodecSignal {
  std::string name;
  std::vector<std::int16_t> samples;
};

namespace codec_signals_detail {

inline std::uint32_t NextRandom(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 16;
}

}  // namespace codec_signals_detail

// Odd lengths end mid-byte (two samples a byte or a frame) and lengths of a
// few samples end before a codec has settled.
inline std::vector<CodecSignal> CodecSignals() {
  using codec_signals_detail::NextRandom;
  std::vector<CodecSignal> signals;
  signals.push_back({"silence", std::vector<std::int16_t>(2000, 0)});
  signals.push_back({"one sample", {12345}});
  signals.push_back({"three samples", {-32768, 32767, -1}});
  for (int period : {2, 3, 8, 37, 160}) {
    std::vector<std::int16_t> square(4001);
    for (std::size_t i = 0; i < square.size(); ++i)
      square[i] = (i % period) * 2 < static_cast<unsigned>(period) ? 32767 : -32768;
    signals.push_back({"full-scale square, period " + std::to_string(period), square});
  }
  std::uint32_t seed = 1;
  std::vector<std::int16_t> noise(8001), quiet(3000);
  for (auto& s : noise) s = static_cast<std::int16_t>(NextRandom(seed));
  for (auto& s : quiet) s = static_cast<std::int16_t>(static_cast<int>(NextRandom(seed) % 201) - 100);
  signals.push_back({"full-scale noise", noise});
  signals.push_back({"quiet noise", quiet});
  // A rising sweep from DC to near the top, at 0.9 of full scale.
  std::vector<std::int16_t> sweep(16001);
  for (std::size_t i = 0; i < sweep.size(); ++i) {
    const double phase = 3.14159265358979 * 0.95 * static_cast<double>(i) * static_cast<double>(i) /
                         static_cast<double>(sweep.size());
    sweep[i] = static_cast<std::int16_t>(std::lround(29490.0 * std::sin(phase)));
  }
  signals.push_back({"sweep", sweep});
  return signals;
}

// Every byte value in turn and then bytes of noise: what a decoder meets in
// a file of any origin.
inline std::vector<std::uint8_t> CodecNoiseBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::uint32_t seed = 7;
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<std::uint8_t>(i < 256 ? i : codec_signals_detail::NextRandom(seed));
  return bytes;
}

// Chunk sizes that split a stream at every offset within a byte and a frame.
inline std::vector<std::size_t> CodecChunks(std::size_t total) {
  std::vector<std::size_t> chunks;
  for (std::size_t size = 1, done = 0; done < total; size = size % 7 + 1) {
    chunks.push_back(std::min(size, total - done));
    done += chunks.back();
  }
  return chunks;
}

// What a stream encoder of two samples a byte makes of `samples` given in
// CodecChunks's pieces.
template <class Encoder>
std::vector<std::uint8_t> EncodedInPieces(const std::vector<std::int16_t>& samples) {
  Encoder encoder;
  std::vector<std::uint8_t> bytes(samples.size() / 2 + 1);
  std::size_t written = 0, read = 0;
  for (std::size_t chunk : CodecChunks(samples.size())) {
    written += encoder(samples.data() + read, static_cast<int>(chunk), bytes.data() + written);
    read += chunk;
  }
  bytes.resize(written);
  return bytes;
}

// What `decode(bytes, count, samples, state)`, a decoder of two samples a
// byte, makes of `bytes` given in CodecChunks's pieces.
template <class State, class Decode>
std::vector<std::int16_t> DecodedInPieces(const std::vector<std::uint8_t>& bytes, Decode decode) {
  State state;
  std::vector<std::int16_t> samples(2 * bytes.size());
  std::size_t done = 0;
  for (std::size_t chunk : CodecChunks(bytes.size())) {
    decode(bytes.data() + done, chunk, samples.data() + 2 * done, state);
    done += chunk;
  }
  return samples;
}
