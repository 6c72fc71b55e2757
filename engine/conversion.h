// What a conversion is, as every front end describes it and every stage
// reads it: the engine's shared types, apart from its entry (convert.h).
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

// Which device family a conversion involves (devices.h says what each is).
enum DeviceFormat : std::uint8_t {
  dfTR62XX = 0,  // 4-bit IMA ADPCM, ".tr"
  dfMB17X = 1,   // 8-bit A-law, ".mb"
};

enum class Direction : std::uint8_t {
  ToDevice,    // a recording into a device's message file
  FromDevice,  // a device's message file into a recording
};

// The other side's format. Off a device it is what is written; towards a
// device the input is read by its content, and Wav stands for any recording.
enum class AudioFormat : std::uint8_t { Wav, Mp3, Flac, Ogg, Opus, M4a };

// What the user asked beyond the conversion itself.
struct Settings {
  bool strict = false;     // only the WAV files the window reads itself, with its words
  bool hq = false;         // the high-quality rate converter towards a device
  bool normalize = false;  // the loudest moment brought to -1 dBFS towards a device

  bool operator==(const Settings&) const = default;
};

// One conversion, described once by the front end that the user touches and
// handed whole to the stages that carry it out.
struct Conversion {
  Direction direction = Direction::ToDevice;
  DeviceFormat device = dfTR62XX;
  AudioFormat audio = AudioFormat::Wav;
  Settings settings = {};

  bool ToWav() const { return direction == Direction::FromDevice; }
  bool operator==(const Conversion&) const = default;
};
