// The two device families, in one table that the options, the output names,
// the window and the decoding loop all read.
#pragma once

#include <string_view>

#include "adpcm.h"
#include "alaw.h"
#include "conversion.h"

enum class Codec : std::uint8_t {
  ImaAdpcm,  // 4-bit codes, two a byte, the earlier in the high nibble
  ALaw,      // 8-bit codes, one a byte
};

struct DeviceInfo {
  DeviceFormat format;
  std::string_view extension;  // of its message files, without the dot
  std::string_view name;       // as the window and the messages show it
  Codec codec;
  unsigned samplesPerByte;
};

inline constexpr DeviceInfo kDevices[] = {
    {dfTR62XX, "tr", "TR62XX", Codec::ImaAdpcm, 2},
    {dfMB17X, "mb", "MB17X", Codec::ALaw, 1},
};

constexpr const DeviceInfo& Device(DeviceFormat format) { return kDevices[format == dfTR62XX ? 0 : 1]; }

// The device whose message files have `extension`, given in lower case.
constexpr const DeviceInfo* DeviceWithExtension(std::string_view extension) {
  for (const DeviceInfo& device : kDevices)
    if (device.extension == extension) return &device;
  return nullptr;
}

// Calls f with the encoder stage of the device's codec, a fresh one: the
// conversion towards the device is specialised for it at compile time.
template <class F>
decltype(auto) WithEncoder(DeviceFormat format, F&& f) {
  if (Device(format).codec == Codec::ImaAdpcm) return f(AdpcmStreamEncoder());
  return f(ALawStreamEncoder());
}
