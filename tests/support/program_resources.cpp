/*
 * Reads resources out of a program file without running it. The manifest is copied from a mapping
 * of the file, while both version functions query a block that VersionInfo loads. The values
 * queried point into that block, so they are converted before it is freed.
 */
#include "program_resources.h"

#include <windows.h>

#include <vector>

#include "utf8_files.h"

namespace {

std::vector<char> VersionInfo(const std::wstring& program) {
  std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), nullptr));
  // A failed read clears the buffer, so callers need to test only for an empty one.
  if (!info.empty() && !GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data())) {
    info.clear();
  }
  return info;
}

}  // namespace

std::string ProgramManifest(const std::wstring& program) {
  HMODULE file = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!file) return {};
  std::string text;
  if (HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {  // RT_MANIFEST
    if (HGLOBAL loaded = LoadResource(file, found)) {
      // Copied by its resource size, as no terminating zero is promised, and before FreeLibrary
      // unmaps it.
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(file, found));
    }
  }
  FreeLibrary(file);
  return text;
}

std::string ProgramVersionString(const std::wstring& program, const char* name) {
  std::vector<char> info = VersionInfo(program);
  wchar_t* value = nullptr;
  UINT size = 0;
  const std::wstring key = L"\\StringFileInfo\\040904B0\\" + Widen(name);
  if (info.empty() || !VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &size)) return {};
  // The size counts the terminating zero: "1.2.3" reports 6 and 5 characters are kept.
  return Narrow(std::wstring_view(value, size ? size - 1 : 0));
}

std::string ProgramFixedVersion(const std::wstring& program) {
  std::vector<char> info = VersionInfo(program);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  if (info.empty() || !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size)) return {};
  if (fixed->dwFileType != VFT_APP) return {};
  // Each half holds two 16-bit numbers: 0x00010002 and 0x00030004 give "1.2.3", and the fourth is
  // dropped.
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
         "." + std::to_string(HIWORD(fixed->dwFileVersionLS));
}
