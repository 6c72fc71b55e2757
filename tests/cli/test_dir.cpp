/*
 * Gives a test a directory of its own under the system's temporary one, and builds small WAV files
 * in memory to put there. The constructor claims the directory and the destructor removes it with
 * its contents; in between, the methods take names relative to it. The path is kept as UTF-8 and
 * converted at each filesystem call.
 */
#include "test_dir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "utf8_files.h"

namespace fs = std::filesystem;

TestDir::TestDir() {
  // A name that no other test has taken: create_directory is false for one that is.
  static int made = 0;
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path path;
  // The counter rises on each try, so a taken name leads to the next one; a real error throws
  // instead of looping.
  do {
    path = fs::temp_directory_path() / ("msgwav-test-" + std::to_string(now) + "-" + std::to_string(++made));
  } while (!fs::create_directory(path));
  path_ = Utf8FromPath(path);
}

TestDir::~TestDir() {
  // With an error code remove_all reports failure without a filesystem exception, which would end
  // the process if it left a destructor.
  std::error_code ignored;
  fs::remove_all(PathFromUtf8(path_), ignored);
}

void TestDir::MakeDirectory(const std::string& name) const {
  fs::create_directory(PathFromUtf8(*this / name));
}

void TestDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(PathFromUtf8(*this / name), std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string; Exists tells it from an empty file.
std::string TestDir::Read(const std::string& name) const {
  std::ifstream in(PathFromUtf8(*this / name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool TestDir::Exists(const std::string& name) const {
  // Looks at the entry itself, so a link whose target is gone still exists.
  return fs::exists(fs::symlink_status(PathFromUtf8(*this / name)));
}

std::vector<std::string> TestDir::List(const std::string& sub) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathFromUtf8(*this / sub))) {
    names.push_back(Utf8FromPath(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool HasTemporaryFile(const TestDir& dir, const std::string& output) {
  std::vector<std::string> names = dir.List();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return name.rfind("." + output + ".", 0) == 0; });
}

bool WaitForTemporaryFile(const TestDir& dir, const std::string& output) {
  for (int waited = 0; !HasTemporaryFile(dir, output) && waited < 10000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return HasTemporaryFile(dir, output);
}

namespace {

// Appends the low bytes of the value, least significant first: 8000 (0x1F40) in 4 bytes gives 40
// 1F 00 00.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Header(std::uint16_t channels, std::uint32_t rate, std::uint32_t dataBytes) {
  std::string h = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  Put(h, dataBytes + 36, 4);
  h += "WAVEfmt ";
  Put(h, 16, 4);
  Put(h, 1, 2);
  Put(h, channels, 2);
  Put(h, rate, 4);
  // Bytes per second, two bytes a sample: 8000 Hz mono gives 16000.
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
