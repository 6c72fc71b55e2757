// Files chosen together where each converts as what it is, as the page takes
// them: a device's message file to WAV, any other file as a recording to the
// chosen device. No file runs in another file's conversion, and no two
// outputs share a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"

// A file's own conversion, told by its name's extension. The settings apply
// only towards a device; a message going to WAV takes none.
Conversion OwnConversion(std::string_view name, DeviceFormat device, Settings settings);

struct PlannedFile {
  Conversion conversion;
  std::string output;  // the proposed name, numbered where an earlier file has it
};

// Each of `names` (file names, without folders) planned in order. Names that
// differ only in the case of their Latin letters count as the same, as on
// the file systems where downloads land.
std::vector<PlannedFile> PlanBatch(const std::vector<std::string>& names, DeviceFormat device,
                                   Settings settings);
