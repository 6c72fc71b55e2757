/*
 * Turns a list of file names into planned conversions with output names. Both planners work in two
 * passes: the first picks a conversion for each name and takes the output from ProposedOutput, the
 * second hands the whole plan to NumberOutputs, which settles clashes. Numbering comes last
 * because it needs every proposal at once. ZipMembers stands apart and derives a ZIP file's
 * contents from its name.
 */
#include "batch_plan.h"

#include <set>

#include "file_names.h"
#include "formats.h"
#include "modes.h"
#include "paths.h"
#include "preset_files.h"

namespace {

// Serves as a comparison key only, the outputs keep their own case. Bytes outside A to Z pass
// unchanged, so UTF-8 names stay intact.
std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

constexpr std::string_view kZipExtension = ".zip";

// The output names made unique, in order.
void NumberOutputs(std::vector<PlannedFile>& plan) {
  std::multiset<std::string> proposed;  // a later file's own proposal is never given to an earlier one
  for (const PlannedFile& file : plan) proposed.insert(Folded(file.output));
  std::set<std::string> given;
  const auto taken = [&](const std::string& name) { return given.contains(Folded(name)); };
  // For the proposals a.tr, a.tr, a_2.tr the first stays, the second passes over a_2.tr because
  // the third proposes it and becomes a_3.tr, and the third keeps a_2.tr.
  for (PlannedFile& file : plan) {
    std::string output = file.output;
    for (int number = 2; taken(output); ++number) {
      output = NumberedOutput(file.output, number, PathStyle::Posix, BaseNameChars(file.conversion));
      // Going back to the proposal, which is already given, keeps the loop running to the next
      // number.
      if (proposed.contains(Folded(output))) output = file.output;  // steer clear of another's own name
    }
    given.insert(Folded(output));
    file.output = std::move(output);
  }
}

}  // namespace

// An extension that is unknown, or known but not a device's, falls through to the recording case.
Conversion OwnConversion(std::string_view name, DeviceFormat device, Settings settings) {
  if (const FormatInfo* format = FormatWithExtension(LowerExtension(name, PathStyle::Posix));
      format && format->deviceMessage) {
    return DeviceConversion(Direction::FromDevice, format->device);
  }
  return DeviceConversion(Direction::ToDevice, device, settings);
}

std::vector<PlannedFile> PlanBatch(const std::vector<std::string>& names, DeviceFormat device,
                                   Settings settings) {
  std::vector<PlannedFile> plan;
  for (const std::string& name : names) {
    const Conversion conversion = OwnConversion(name, device, settings);
    plan.push_back({conversion, ProposedOutput(name, conversion, PathStyle::Posix),
                    static_cast<int>(plan.size())});
  }
  NumberOutputs(plan);
  return plan;
}

std::vector<PlannedFile> PlanPageBatch(const std::vector<std::string>& names, const BatchTarget& target,
                                       Settings settings, const std::vector<Format>& contents) {
  const int mode = target.mode;
  std::vector<PlannedFile> plan;
  // The index is counted here because a system may add several entries for one name, so the plan's
  // size would not tell it.
  for (int input = 0; input < static_cast<int>(names.size()); ++input) {
    const std::string& name = names[input];
    const auto add = [&](Conversion conversion, std::string output, const Preset* preset = nullptr) {
      plan.push_back({conversion, std::move(output), input, preset});
    };
    const auto proposed = [&](Format to) {
      const Conversion conversion{Format::Wav, to, settings};
      return ProposedOutput(name, conversion, PathStyle::Posix);
    };
    const Format holds = input < static_cast<int>(contents.size()) ? contents[input] : Format::Wav;
    // The first case that fits wins, so a telephone or device file is recognised before the mode
    // decides where a recording goes.
    if (mode == kFromFormatMode && target.reads) {
      const Conversion conversion{*target.reads, Format::Wav};
      add(conversion, ProposedOutput(name, conversion, PathStyle::Posix));
    } else if (const FormatInfo* read = TelephoneFileRead(name, mode == kFromFormatMode, holds)) {
      const Conversion conversion{read->format, Format::Wav};
      add(conversion, ProposedOutput(name, conversion, PathStyle::Posix));
    } else if (const FormatInfo* device = FormatWithExtension(LowerExtension(name, PathStyle::Posix));
               device && device->deviceMessage) {
      const Conversion conversion = DeviceConversion(Direction::FromDevice, device->device);
      add(conversion, ProposedOutput(name, conversion, PathStyle::Posix));
    } else if (mode < kSystemMode) {
      const Conversion conversion = DeviceConversion(Direction::ToDevice, kWindowModes[mode].device(), settings);
      add(conversion, ProposedOutput(name, conversion, PathStyle::Posix));
    } else if (mode != kSystemMode) {
      add({Format::Wav, target.format, settings}, proposed(target.format));
    } else if (const Preset& preset = *target.preset; preset.perRateFolders) {
      // The entry carries the first format only. Its proposed name always has a dot, so the
      // extension can be swapped: greeting.wav becomes greeting.zip.
      std::string zip = proposed(preset.formats[0]);
      zip.replace(zip.rfind('.'), std::string::npos, kZipExtension);
      add({Format::Wav, preset.formats[0], settings}, std::move(zip), &preset);
    } else {
      // Formats that share an extension propose the same name here, and NumberOutputs tells them
      // apart, as greeting.wav and greeting_2.wav.
      for (int i = 0; i < preset.formatCount; ++i)
        add({Format::Wav, preset.formats[i], settings}, proposed(preset.formats[i]), &preset);
    }
  }
  NumberOutputs(plan);
  return plan;
}

std::vector<ZipMember> ZipMembers(const Preset& preset, std::string_view zipName) {
  std::vector<ZipMember> members;
  for (int i = 0; i < preset.formatCount; ++i) {
    const Format format = preset.formats[i];
    // A number in the ZIP file's name carries over: greeting_2.zip gives greeting_2.wav for a WAV
    // format.
    const std::string name = ProposedOutput(zipName, Conversion{Format::Wav, format}, PathStyle::Posix);
    members.push_back({format, RateFolder(preset, Info(format)) + "/" + name});
  }
  return members;
}
