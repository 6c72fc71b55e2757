/*
 * Stores a program's settings as values of one registry key, with texts converted between the
 * callers' narrow strings and the registry's UTF-16. A read that fails for whatever reason gives
 * nullopt, so the caller can use its default; a write that fails is dropped without a report.
 */
#include "registry_settings.h"

#include <windows.h>

#include <string>

#include "utf8_files.h"

namespace {

// Numbers as DWORDs and texts as REG_SZ, each value read and written by
// itself: nothing is held open between them.
class RegistrySettings : public TSettings {
 public:
  explicit RegistrySettings(std::string_view name) : FKey(L"Software\\" + Widen(name)) {}

  std::optional<int> ReadInteger(std::string_view name) override {
    DWORD value = 0;
    DWORD size = sizeof value;
    // The type filter makes a value of another type fail like a missing one.
    if (RegGetValueW(HKEY_CURRENT_USER, FKey.c_str(), Widen(name).c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
      return std::nullopt;
    // Undoes the cast in WriteInteger: -1 is stored as 0xFFFFFFFF and comes back as -1.
    return static_cast<int>(value);
  }

  std::optional<std::string> ReadString(std::string_view name) override {
    const std::wstring value = Widen(name);
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, FKey.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    // The size is in bytes: "abc" with its terminator is 8, giving 4 characters plus a spare one.
    // The find below therefore meets a null and cuts the text back to 3.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, FKey.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    text.resize(text.find(L'\0'));
    return Narrow(text);
  }

  void WriteInteger(std::string_view name, int value) override {
    const DWORD word = static_cast<DWORD>(value);
    Write(name, REG_DWORD, &word, sizeof word);
  }

  void WriteString(std::string_view name, std::string_view value) override {
    const std::wstring text = Widen(value);
    // REG_SZ data includes its terminator, so "abc" is written as (3 + 1) * 2 = 8 bytes.
    Write(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

 private:
  void Write(std::string_view name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // Opens the key or, on the first write, creates it.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, FKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return;
    RegSetValueExW(key, Widen(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }

  std::wstring FKey;
};

}  // namespace

std::unique_ptr<TSettings> OpenRegistrySettings(std::string_view name) {
  return std::make_unique<RegistrySettings>(name);
}
