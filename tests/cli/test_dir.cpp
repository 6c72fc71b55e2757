#include "test_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TestDir::TestDir() {
  std::string pattern = (fs::temp_directory_path() / "msgwav-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  path_ = pattern;
}

TestDir::~TestDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TestDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(*this / name, std::ios::binary) << bytes;
}

std::string TestDir::Read(const std::string& name) const {
  std::ifstream in(*this / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool TestDir::Exists(const std::string& name) const { return fs::exists(fs::symlink_status(*this / name)); }

std::vector<std::string> TestDir::List(const std::string& sub) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(*this / sub)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Header(std::uint16_t channels, std::uint32_t rate, std::uint32_t dataBytes) {
  std::string h = "RIFF";
  Put(h, dataBytes + 36, 4);
  h += "WAVEfmt ";
  Put(h, 16, 4);
  Put(h, 1, 2);
  Put(h, channels, 2);
  Put(h, rate, 4);
  Put(h, rate * channels * 2, 4);
  Put(h, channels * 2, 2);
  Put(h, 16, 2);
  h += "data";
  Put(h, dataBytes, 4);
  return h;
}

}  // namespace

std::string WavFile(std::uint16_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples) {
  std::string file = Header(channels, rate, static_cast<std::uint32_t>(samples.size() * 2));
  for (std::int16_t s : samples) Put(file, static_cast<std::uint16_t>(s), 2);
  return file;
}

std::string DeviceWavHeader(std::uint32_t dataBytes) { return Header(1, 8000, dataBytes); }

std::string Bytes(std::initializer_list<unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }
