// The end of a conversion towards a device: the rate converter's samples go
// through the device's encoder into the sink.
#pragma once

#include <cstdint>
#include <utility>

#include "devices.h"
#include "source.h"
#include "stream_io.h"

template <class Encoder>
class EncodingSink {
 public:
  EncodingSink(Encoder encoder, engine_io::BlockWriter& writer) : encode_(std::move(encoder)), writer_(writer) {}

  void operator()(const std::int16_t* samples, int count) {
    std::uint8_t codes[kBlockFrames * kMostBytesPerSample];
    const std::size_t made = encode_(samples, count, codes);
    writer_.PutBytes(codes, made);
    bytes_ += made;
    samples_ += static_cast<std::uint64_t>(count);
  }
  // The codes an encoder keeps back for a whole frame, its last frame padded.
  void Finish() {
    if constexpr (requires(std::uint8_t* out) { encode_.Flush(out); }) {
      std::uint8_t codes[kBlockFrames * kMostBytesPerSample];
      const std::size_t made = encode_.Flush(codes);
      writer_.PutBytes(codes, made);
      bytes_ += made;
    }
  }
  bool Failed() const { return writer_.Failed(); }
  std::uint64_t Bytes() const { return bytes_; }
  std::uint64_t Samples() const { return samples_; }

 private:
  Encoder encode_;
  engine_io::BlockWriter& writer_;
  std::uint64_t bytes_ = 0;
  std::uint64_t samples_ = 0;
};
