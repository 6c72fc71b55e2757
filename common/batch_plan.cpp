#include "batch_plan.h"

#include <set>

#include "file_names.h"
#include "formats.h"
#include "paths.h"

namespace {

std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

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
  std::multiset<std::string> proposed;  // a later file's own proposal is never given to an earlier one
  for (const std::string& name : names) {
    const Conversion conversion = OwnConversion(name, device, settings);
    plan.push_back({conversion, ProposedOutput(name, conversion, PathStyle::Posix)});
    proposed.insert(Folded(plan.back().output));
  }
  std::set<std::string> given;
  const auto taken = [&](const std::string& name) { return given.contains(Folded(name)); };
  for (PlannedFile& file : plan) {
    std::string output = file.output;
    for (int number = 2; taken(output); ++number) {
      output = NumberedOutput(file.output, number, PathStyle::Posix);
      if (proposed.contains(Folded(output))) output = file.output;  // steer clear of another's own name
    }
    given.insert(Folded(output));
    file.output = std::move(output);
  }
  return plan;
}
