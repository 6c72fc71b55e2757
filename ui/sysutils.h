// File helpers of the class library.
#pragma once

#include <string_view>

// ExtractFileName and ExtractFilePath: the rule the command line uses too.
#include "paths.h"

// True for an existing file that is no directory.
bool FileExists(std::string_view path);
// True for an existing directory.
bool DirectoryExists(std::string_view path);
