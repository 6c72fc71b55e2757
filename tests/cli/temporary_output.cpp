/*
 * Looks for a hidden file named after an output by listing the directory, either once or by
 * polling every millisecond until it shows up.
 */
#include "temporary_output.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

bool HasTemporaryFile(const ScratchDir& dir, const std::string& output) {
  std::vector<std::string> names = dir.List();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return name.rfind("." + output + ".", 0) == 0; });
}

bool WaitForTemporaryFile(const ScratchDir& dir, const std::string& output) {
  for (int waited = 0; !HasTemporaryFile(dir, output) && waited < 10000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop also ends on its count, so a last look decides.
  return HasTemporaryFile(dir, output);
}
