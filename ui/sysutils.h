// File helpers of the class library.
#pragma once

#include <string_view>

// ExtractFileName and ExtractFilePath: the rule the command line uses too.
#include "paths.h"

#ifdef DeleteFile
#undef DeleteFile  // windows.h makes it a macro
#endif

// True for an existing file that is no directory.
bool FileExists(std::string_view path);

// False when the file stays: missing, a directory, or read-only (no one may
// write it), as the platform refuses to delete read-only files.
bool DeleteFile(std::string_view path);
