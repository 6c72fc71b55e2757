// What a Windows program's file carries, read as Windows reads it.
#pragma once

#include <string>

// Its manifest's text; empty where it has none.
std::string ProgramManifest(const std::wstring& program);

// A value of its version information's U.S. English strings ("FileVersion"...);
// empty where it has none.
std::string ProgramVersionString(const std::wstring& program, const char* name);

// Its fixed version, "major.minor.patch"; empty where it has none.
std::string ProgramFixedVersion(const std::wstring& program);
