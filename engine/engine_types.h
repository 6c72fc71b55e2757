// The engine's smallest shared types: how a conversion ends, and which device
// and direction it concerns.
#pragma once

#include <cstdint>

// How a conversion ended. The values are stable: the messages are chosen by
// them, and the media module's C interface carries them.
enum ConvResult : int {
  convOk = 0,
  convReadError = 102,     // reading the input failed or it ended early
  convWriteError = 103,    // writing the output failed
  convNotWav = 201,        // no RIFF/WAVE header
  convUnknownCodec = 202,  // format chunk names something other than PCM
  convDamaged = 203,       // chunk structure or sample data cut short or unusable
  convTooLarge = 204,      // input beyond the 32-bit size fields, or its size unknown
};

// Both device families play their messages at this rate.
inline constexpr std::uint32_t kDeviceRate = 8000;

// Which device family a conversion involves (formats.h says what each is).
enum DeviceFormat : std::uint8_t {
  dfTR62XX = 0,  // 4-bit IMA ADPCM, ".tr"
  dfMB17X = 1,   // 8-bit A-law, ".mb"
};

enum class Direction : std::uint8_t {
  ToDevice,    // a recording into a message file: a device's, or a telephone system's
  FromDevice,  // a message file into a recording
};
