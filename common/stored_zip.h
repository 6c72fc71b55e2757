// A ZIP file whose members are stored as they are, the way a telephone
// system's folders of files reach the user in one download. Every unzip and
// file manager opens it; the same members give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class StoredZip {
 public:
  // `path` in UTF-8, its folders after "/". False where the ZIP file could
  // not say its size (4 GiB and more: no ZIP64 here).
  bool Add(std::string_view path, const void* data, std::size_t size);
  // The whole file; the ZIP is empty again afterwards.
  std::string Finish();

 private:
  std::string bytes_;
  std::string directory_;
  std::uint16_t count_ = 0;
};
