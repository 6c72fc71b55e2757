/*
 * Turns a file's extension, and for a WAV file the format its caller says it holds, into the index
 * of a conversion mode. ModeReading covers the window's modes and gets its answers through
 * ModeIndex. PageModeReading asks TelephoneFileRead first, then hands modes below kSystemMode to
 * ModeReading and settles the later ones itself.
 */
#include "modes.h"

#include <iterator>

#include "paths.h"
#include "recordings.h"

int ModeIndex(Direction direction, DeviceFormat device) {
  for (int i = 0; i < static_cast<int>(std::size(kWindowModes)); ++i)
    if (kWindowModes[i] == DeviceConversion(direction, device)) return i;
  return 0;
}

int ModeReading(std::string_view path, int mode, bool readsRecordings) {
  const std::string extension = LowerExtension(path);
  if (const FormatInfo* format = FormatWithExtension(extension); format && format->deviceMessage)
    return ModeIndex(Direction::FromDevice, format->device);
  const bool recording = extension == "wav" || (readsRecordings && IsRecordingExtension(extension));
  // The test for a negative mode comes first, so that it does not index the table. With mode 3, MB
  // to WAV, a.wav gives 2, WAV to MB.
  if (recording && mode >= 0 && kWindowModes[mode].ToWav())
    return ModeIndex(Direction::ToDevice, kWindowModes[mode].device());
  return mode;
}

const FormatInfo* TelephoneFileRead(std::string_view path, bool readsSelfDescribing, Format holds) {
  const FormatInfo* format = FormatWithExtension(LowerExtension(path));
  if (format && format->format == Format::Wav && holds != Format::Wav && Info(holds).container == Container::Wav)
    format = &Info(holds);
  if (!format || !format->telephone) return nullptr;
  return format->container == Container::Headerless || readsSelfDescribing ? format : nullptr;
}

int PageModeReading(std::string_view path, int mode, Format holds) {
  // A file that describes itself counts here just when mode is already kFromFormatMode.
  if (TelephoneFileRead(path, mode == kFromFormatMode, holds)) return kFromFormatMode;
  if (mode < kSystemMode) return ModeReading(path, mode, true);
  const std::string extension = LowerExtension(path);
  if (const FormatInfo* format = FormatWithExtension(extension); format && format->deviceMessage)
    return ModeIndex(Direction::FromDevice, format->device);
  const bool recording = extension == "wav" || IsRecordingExtension(extension);
  return recording && mode == kFromFormatMode ? kFormatMode : mode;
}
