// What a program keeps between its runs, as named values: under
// HKEY_CURRENT_USER\Software\NAME on Windows, in NAME.conf in the user's
// configuration folder (XDG) elsewhere. The backend opens them
// (TServices::OpenSettings).
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TSettings {
 public:
  virtual ~TSettings() = default;

  // Nothing where the value was never written, or is of the other kind.
  virtual std::optional<int> ReadInteger(std::string_view name) = 0;
  virtual std::optional<std::string> ReadString(std::string_view name) = 0;
  // Kept at once; a store that cannot be written loses the value quietly.
  virtual void WriteInteger(std::string_view name, int value) = 0;
  virtual void WriteString(std::string_view name, std::string_view value) = 0;
};
