#include "window_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

WindowTest::WindowTest() {
  InstallServices(&ui);
  app.CreateForm(form);
}

WindowTest::~WindowTest() {
  EXPECT_TRUE(ui.ScriptDone()) << "an answer of the script was never asked for";
  InstallServices(nullptr);
  if (!FDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
}

std::vector<std::string> WindowTest::Boxes() const {
  std::vector<std::string> boxes;
  for (const TShownMessage& m : ui.Messages()) {
    std::string buttons;
    if (m.buttons.Contains(mbYes)) buttons += " Yes";
    if (m.buttons.Contains(mbNo)) buttons += " No";
    if (m.buttons.Contains(mbOK)) buttons += " OK";
    if (m.buttons.Contains(mbCancel)) buttons += " Cancel";
    boxes.push_back(m.caption + " [" + buttons.substr(1) + "] " + m.text);
  }
  return boxes;
}

const std::string& WindowTest::Dir() {
  if (FDir.empty()) {
    std::string pattern = ::testing::TempDir() + "msgwav-window-XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    chmod(pattern.c_str(), 0755);  // the unprivileged user must reach its files
    FDir = pattern + "/";
  }
  return FDir;
}

void WindowTest::WriteFile(const std::string& path, const std::string& bytes) const {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string WindowTest::ReadFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Unprivileged::Unprivileged() : FWasRoot(geteuid() == 0) {
  constexpr uid_t kNobody = 65534;
  if (FWasRoot && (setegid(kNobody) != 0 || seteuid(kNobody) != 0))
    ADD_FAILURE() << "cannot give up root";
}

Unprivileged::~Unprivileged() {
  if (FWasRoot && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
}

namespace {

void PutLE(std::string& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavFile(int channels, int rate, int bits, const std::vector<int>& samples) {
  const int bytesPerSample = bits / 8;
  const unsigned dataSize = static_cast<unsigned>(samples.size() * bytesPerSample);
  std::string wav = "RIFF";
  PutLE(wav, 36 + dataSize, 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);  // PCM
  PutLE(wav, channels, 2);
  PutLE(wav, rate, 4);
  PutLE(wav, rate * channels * bytesPerSample, 4);
  PutLE(wav, channels * bytesPerSample, 2);
  PutLE(wav, bits, 2);
  wav += "data";
  PutLE(wav, dataSize, 4);
  for (int s : samples) PutLE(wav, static_cast<unsigned>(bits == 8 ? s + 128 : s), bytesPerSample);
  return wav;
}
