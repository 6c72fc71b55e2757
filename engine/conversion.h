// What a conversion is, as every front end describes it and the runner reads
// it: from one format of the table to another, with the user's settings.
#pragma once

#include <optional>

#include "engine_types.h"
#include "formats.h"

// The speech levels that may be asked, in dBov, and P.56's reference level,
// what most prompts aim at.
inline constexpr double kLevelRange[] = {-70, 0};
inline constexpr double kReferenceLevel = -26;

// What the user asked beyond the conversion itself.
struct Settings {
  bool strict = false;     // only the WAV files the window reads itself, with its words
  bool hq = false;         // the high-quality rate converter towards a device
  bool normalize = false;  // the loudest moment brought to -1 dBFS towards a device
  std::optional<double> level =
      std::nullopt;  // the active speech level (ITU-T P.56) towards a message file, in dBov

  bool operator==(const Settings&) const = default;
};

// One conversion, described once by the front end that the user touches and
// handed whole to the runner. One of the two formats is a message file, a
// device's or a telephone system's, and the other a recording; direction,
// device and the other side's format follow from which.
struct Conversion {
  Format from = Format::Wav;
  Format to = Format::Tr;
  Settings settings = {};

  // Between a message file and a recording, the only conversions there are;
  // a telephone system's file is read into WAV alone.
  bool Valid() const {
    if (IsRecording(Info(from)) == IsRecording(Info(to))) return false;
    return !Info(from).telephone || to == Format::Wav;
  }
  Direction direction() const { return IsRecording(Info(to)) ? Direction::FromDevice : Direction::ToDevice; }
  bool ToWav() const { return direction() == Direction::FromDevice; }
  const FormatInfo& MessageFile() const { return ToWav() ? Info(from) : Info(to); }
  // Whether the device's own chain runs, byte for byte as the device expects.
  bool DeviceChain() const { return MessageFile().deviceMessage; }
  DeviceFormat device() const { return MessageFile().device; }

  bool operator==(const Conversion&) const = default;
};

// The conversion that `direction` makes with `device`, the recording being WAV.
constexpr Conversion DeviceConversion(Direction direction, DeviceFormat device, Settings settings = {}) {
  const Format file = Device(device).format;
  return direction == Direction::ToDevice ? Conversion{Format::Wav, file, settings}
                                          : Conversion{file, Format::Wav, settings};
}
