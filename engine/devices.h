// The device's encoder stage, chosen by its format's codec.
#pragma once

#include "adpcm.h"
#include "alaw.h"
#include "formats.h"

// Calls f with the encoder stage of the device's codec, a fresh one: the
// conversion towards the device is specialised for it at compile time.
template <class F>
decltype(auto) WithEncoder(DeviceFormat format, F&& f) {
  if (Device(format).codec == Codec::ImaAdpcm) return f(AdpcmStreamEncoder());
  return f(ALawStreamEncoder());
}
