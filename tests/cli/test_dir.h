// A fresh directory for one test, with the small files it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TestDir {
 public:
  TestDir();
  ~TestDir();
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void MakeDirectory(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every entry, hidden ones included, sorted; names below `sub` when given.
  std::vector<std::string> List(const std::string& sub = ".") const;

 private:
  std::string path_;
};

// Whether msgwav's temporary file for `output`, ".output.XXXXXX", is in `dir`.
bool HasTemporaryFile(const TestDir& dir, const std::string& output);
// The same after waiting up to ten seconds for it to appear.
bool WaitForTemporaryFile(const TestDir& dir, const std::string& output);

// A PCM WAV file: 44-byte header and the samples as given.
std::string WavFile(std::uint16_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples);

// The 44-byte header of a 16-bit mono 8000 Hz WAV file holding `dataBytes`.
std::string DeviceWavHeader(std::uint32_t dataBytes);

std::string Bytes(std::initializer_list<unsigned char> bytes);
