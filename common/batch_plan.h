// Files chosen together where each converts as what it is, as the page takes
// them: a device's message file to WAV, any other file as a recording to the
// chosen device. No file runs in another file's conversion, and no two
// outputs share a name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"
#include "presets.h"

// A file's own conversion, told by its name's extension. The settings apply
// only towards a device; a message going to WAV takes none.
Conversion OwnConversion(std::string_view name, DeviceFormat device, Settings settings);

struct PlannedFile {
  Conversion conversion;
  std::string output;  // the proposed name, numbered where an earlier file has it
  int input = 0;       // which of the names it is made of
  // The telephone system whose limits it must keep. Where the system keeps
  // one folder a rate, the output is a ZIP file of them all (ZipMembers).
  const Preset* preset = nullptr;
};

// Each of `names` (file names, without folders) planned in order. Names that
// differ only in the case of their Latin letters count as the same, as on
// the file systems where downloads land.
std::vector<PlannedFile> PlanBatch(const std::vector<std::string>& names, DeviceFormat device,
                                   Settings settings);

// Where the page's recordings go, by its mode (modes.h): a device's file, a
// telephone system's files, or a telephone format's file.
struct BatchTarget {
  int mode = 0;
  const Preset* preset = &kPresets[0];  // in the system's mode
  Format format = Format::ULaw;         // in the format's modes
  // In the mode from a format, what every file is read as, as --from reads
  // it (ReadAsChosen, modes.h); none where each is read as its name says.
  std::optional<Format> reads = std::nullopt;
};

// As PlanBatch, for any of the page's modes: a telephone format's file read
// as what it is becomes WAV, and a recording gets each of a system's files,
// one after another, or one ZIP file where the system keeps a folder a rate.
// `contents` says, name by name, what a WAV file holds (TelephoneWavHolds);
// a name without one holds a recording.
std::vector<PlannedFile> PlanPageBatch(const std::vector<std::string>& names, const BatchTarget& target,
                                       Settings settings, const std::vector<Format>& contents = {});

// The files a ZIP output of `preset` holds, in the order of its formats:
// each named as --for names it in its folder ("8000/greeting.wav"), after
// the ZIP file's own name.
struct ZipMember {
  Format format;
  std::string path;
};
std::vector<ZipMember> ZipMembers(const Preset& preset, std::string_view zipName);
