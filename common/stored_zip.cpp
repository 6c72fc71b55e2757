/*
 * Builds a ZIP file in memory from uncompressed members. Each Add writes a member's header, name
 * and data to one buffer and its directory entry to a second. Finish joins the two and closes them
 * with the end record, so members can be added without knowing how many will follow.
 */
#include "stored_zip.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Starts from all ones and inverts at the end, so empty data gives 0.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's own order: 0x0102 becomes 02 01.
void Put16(std::string& to, std::uint32_t value) {
  to += static_cast<char>(value & 0xFF);
  to += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& to, std::uint32_t value) {
  Put16(to, value & 0xFFFF);
  Put16(to, value >> 16);
}

// Version 2.0, no compression; names in UTF-8 (bit 11). The date is the
// earliest DOS can say, so that a file's bytes depend on its members alone.
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kUtf8Names = 1 << 11;
// Years since 1980 from bit 9, month from bit 5, then the day: 0x21 is 1 January 1980.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

}  // namespace

bool StoredZip::Add(std::string_view path, const void* data, std::size_t size) {
  // Taken before anything is appended, as the directory entry must point at the member's own
  // header.
  const std::uint64_t offset = bytes_.size();
  // Refusal comes before any write, leaving the earlier members intact. Testing `size` first keeps
  // the sum from wrapping; 30 is the header without its name.
  if (size >= 0xFFFFFFFFu || offset + size + 30 + path.size() >= 0xFFFFFFFFu || count_ == 0xFFFF)
    return false;
  const std::uint32_t crc = Crc32(static_cast<const unsigned char*>(data), size);
  // The 26 bytes that both headers share, in the same order; with the 4-byte signature they make
  // the 30 counted above.
  const auto common = [&](std::string& to) {
    Put16(to, kVersion);
    Put16(to, kUtf8Names);
    Put16(to, 0);  // stored
    Put16(to, 0);  // time
    Put16(to, kDosDate);
    Put32(to, crc);
    Put32(to, static_cast<std::uint32_t>(size));
    Put32(to, static_cast<std::uint32_t>(size));
    Put16(to, static_cast<std::uint32_t>(path.size()));
    Put16(to, 0);  // no extra field
  };
  Put32(bytes_, 0x04034B50);
  common(bytes_);
  bytes_.append(path);
  bytes_.append(static_cast<const char*>(data), size);

  Put32(directory_, 0x02014B50);
  Put16(directory_, kVersion);  // made by: MS-DOS's attributes
  common(directory_);
  Put16(directory_, 0);  // no comment
  Put16(directory_, 0);  // disk
  Put16(directory_, 0);  // internal attributes
  Put32(directory_, 0);  // external attributes
  Put32(directory_, static_cast<std::uint32_t>(offset));
  directory_.append(path);
  ++count_;
  return true;
}

std::string StoredZip::Finish() {
  std::string file = std::move(bytes_);
  // The directory starts where the members end.
  const std::uint32_t at = static_cast<std::uint32_t>(file.size());
  file += directory_;
  Put32(file, 0x06054B50);
  Put16(file, 0);
  Put16(file, 0);
  // Entries on this disk, then in all: equal, as there is one disk.
  Put16(file, count_);
  Put16(file, count_);
  Put32(file, static_cast<std::uint32_t>(directory_.size()));
  Put32(file, at);
  Put16(file, 0);
  *this = {};
  return file;
}
