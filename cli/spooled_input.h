// Standard input, read to its end into a temporary file: a conversion can
// then measure it, seek in it and read it twice, as it does a named file.
#pragma once

#include <cstdio>

#include "temp_files.h"

class SpooledInput {
 public:
  SpooledInput() = default;
  SpooledInput(const SpooledInput&) = delete;
  SpooledInput& operator=(const SpooledInput&) = delete;
  ~SpooledInput();  // closes and removes the copy

  // The copy, open for reading at its start; nullptr when it could not be made.
  std::FILE* Open();

 private:
  TempFile temp_;
  std::FILE* copy_ = nullptr;
};
