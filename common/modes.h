// The conversions a user picks from, in the order of the window's mode
// group; the page offers the same, in the same order.
#pragma once

#include <iterator>
#include <string_view>

#include "conversion.h"

inline constexpr Conversion kWindowModes[] = {
    {Format::Wav, Format::Tr},
    {Format::Tr, Format::Wav},
    {Format::Wav, Format::Mb},
    {Format::Mb, Format::Wav},
};

// The mode that makes `direction` with `device`.
int ModeIndex(Direction direction, DeviceFormat device);

// The mode that reads `path`, told by its extension, as a file dropped on the
// window chooses it: a device file selects the mode that reads it; a WAV
// file, or any recording where `readsRecordings`, the mode of the current
// device that reads WAV. Any other file leaves `mode` as it is.
int ModeReading(std::string_view path, int mode, bool readsRecordings);

// The page's conversions after the window's: any recording towards a
// telephone system's files, towards a telephone format's file, and such a
// file to WAV.
inline constexpr int kSystemMode = static_cast<int>(std::size(kWindowModes));
inline constexpr int kFormatMode = kSystemMode + 1;
inline constexpr int kFromFormatMode = kSystemMode + 2;
inline constexpr int kPageModeCount = kSystemMode + 3;

// The telephone format that `path` is read as on its way to WAV, told by its
// extension: a headerless format always, as msgwav reads it. A file that says
// what it holds, and is a recording too, only where `readsSelfDescribing`:
// Sun audio, and a WAV file whose content `holds` a telephone format
// (TelephoneWavHolds). Null for any other file.
const FormatInfo* TelephoneFileRead(std::string_view path, bool readsSelfDescribing, Format holds = Format::Wav);

// Whether the page's mode from a format may read any file as `format`, as
// --from does: a telephone format's file that WAV is made of, but a WAV
// file, which says itself what it holds.
inline bool ReadAsChosen(const FormatInfo& format) {
  return format.telephone && format.container != Container::Wav && Conversion{format.format, Format::Wav}.Valid();
}

// The page's mode for a dropped file, as ModeReading chooses it among the
// window's: a telephone format's file selects the one that reads it, and a
// recording there the mode towards a telephone format. `holds` is what a
// WAV file holds, as TelephoneFileRead takes it.
int PageModeReading(std::string_view path, int mode, Format holds = Format::Wav);
