// The message file's encoder stage, chosen by its format's codec.
#pragma once

#include <cstddef>
#include <cstdint>

#include "adpcm.h"
#include "alaw.h"
#include "formats.h"
#include "g722.h"
#include "gsm_codec.h"
#include "ulaw.h"
#include "vox.h"

// The encoder stage of raw 16-bit samples, little-endian whatever the machine.
struct Pcm16StreamEncoder {
  std::size_t operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
    for (int i = 0; i < count; ++i) {
      const auto v = static_cast<std::uint16_t>(samples[i]);
      out[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
      out[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    return 2 * static_cast<std::size_t>(count);
  }
};

// The most bytes any encoder stage writes for one sample.
inline constexpr int kMostBytesPerSample = 2;

// Calls f with the encoder stage of the device's codec, a fresh one: the
// conversion towards the device is specialised for it at compile time.
template <class F>
decltype(auto) WithEncoder(DeviceFormat format, F&& f) {
  if (Device(format).codec == Codec::ImaAdpcm) return f(AdpcmStreamEncoder());
  return f(ALawStreamEncoder());
}

// The same for any message file's format: a device's or a telephone system's.
template <class F>
decltype(auto) WithEncoder(const FormatInfo& format, F&& f) {
  switch (format.codec) {
    case Codec::ImaAdpcm:
      return f(AdpcmStreamEncoder());
    case Codec::Pcm16:
      return f(Pcm16StreamEncoder());
    case Codec::ULaw:
      return f(ULawStreamEncoder());
    case Codec::G722:
      return f(G722StreamEncoder());
    case Codec::Vox:
      return f(VoxStreamEncoder());
    case Codec::Gsm:
      return f(GsmStreamEncoder(format.container == Container::Wav));
    default:
      return f(ALawStreamEncoder());
  }
}
