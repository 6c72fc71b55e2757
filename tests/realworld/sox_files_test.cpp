// WAV files written by sox in the layouts users meet, through the engine.
// Where sox cannot write a layout itself, the test edits a file sox wrote;
// each such case says so in its name.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

#include "convert.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// Standard output and error of a shell command; false when it did not exit 0.
bool Shell(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  return pclose(pipe) == 0;
}

bool SoxAvailable() {
  std::string output;
  return Shell("sox --version", output);
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::uint32_t U32At(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> 8 * i);
}

// Where the data chunk's header starts.
std::size_t DataChunkAt(const Bytes& wav) {
  std::size_t at = 12;
  while (at + 8 <= wav.size() && std::string(wav.begin() + at, wav.begin() + at + 4) != "data") {
    std::uint32_t size = U32At(wav, at + 4);
    at += 8 + size + (size & 1);
  }
  if (at + 8 > wav.size()) throw std::runtime_error("sox wrote no data chunk");
  return at;
}

// The chunks up to the data chunk, and the format record, for the trace of a failure.
std::string Describe(const Bytes& wav) {
  std::ostringstream s;
  s << std::hex;
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    std::uint32_t size = U32At(wav, at + 4);
    s << std::string(wav.begin() + at, wav.begin() + at + 4) << " 0x" << size << "; ";
    if (std::string(wav.begin() + at, wav.begin() + at + 4) == "data") break;
    if (at + 24 <= wav.size() && std::string(wav.begin() + at, wav.begin() + at + 4) == "fmt ")
      s << "tag 0x" << (wav[at + 8] | wav[at + 9] << 8) << ", channels " << int(wav[at + 10])
        << ", block align " << int(wav[at + 20]) << "; ";
    at += 8 + size + (size & 1);
  }
  return s.str();
}

void InsertBeforeData(Bytes& wav, const Bytes& chunk) {
  wav.insert(wav.begin() + DataChunkAt(wav), chunk.begin(), chunk.end());
  SetU32(wav, 4, U32At(wav, 4) + static_cast<std::uint32_t>(chunk.size()));
}

// sox writes no LIST chunk into a WAV file, whatever --comment says.
void AddListInfo(Bytes& wav) {
  Bytes info;
  PutId(info, "INFO");
  const char* fields[][2] = {{"INAM", "Message 12"}, {"ISFT", "Lavf58.76.100"}};
  for (const auto& [id, text] : fields) {
    const std::size_t size = std::strlen(text) + 1;  // with its terminating zero
    PutId(info, id);
    PutU32(info, static_cast<std::uint32_t>(size));
    info.insert(info.end(), text, text + size);
    if (size % 2) info.push_back(0);
  }
  InsertBeforeData(wav, WavImage().Chunk("LIST", info).bytes());
}

// An odd-sized chunk, followed by its pad byte as RIFF has it.
void AddOddChunk(Bytes& wav) {
  InsertBeforeData(wav, WavImage().Chunk("afsp", {'A', 'F', 's', 'p', 0, 'x', 0}).bytes());
}

// Cut in the middle of a frame, 11025 whole frames after the 44-byte header.
void Truncate(Bytes& wav) { wav.resize(44 + 11025 * 4 + 2); }

void ClaimHalf(Bytes& wav) {
  std::size_t at = DataChunkAt(wav) + 4;
  SetU32(wav, at, U32At(wav, at) / 2);
}

// Half the frames and three bytes of the next.
void ClaimPartFrame(Bytes& wav) {
  std::size_t at = DataChunkAt(wav) + 4;
  SetU32(wav, at, U32At(wav, at) / 2 + 3);
}

struct SoxCase {
  const char* name;
  std::uint32_t rate;
  std::uint32_t frames;
  const char* options;  // sox's options for the output file
  ConvResult result;
  // Device samples: of the whole conversion, or produced before the failing read.
  std::uint32_t samples = 0;
  // RMS of the 400 Hz tone after WAV -> device -> WAV, as sox measures it; 0: not measured.
  double rms = 0;
  void (*patch)(Bytes&) = nullptr;
  bool piped = false;  // written to a pipe, where sox cannot go back to fix its sizes
};

// The tone has amplitude 0.25: RMS 0.1768 in one channel, twice that for
// a stereo file, whose channels are added.
constexpr double kMono = 0.25 / std::numbers::sqrt2;
constexpr double kStereo = 2 * kMono;

const SoxCase kCases[] = {
    // Sample counts: floor((frames - 1) * 8000 / rate) + 1, frames - 1 at 8000 Hz.
    {"8-bit mono 4000 Hz", 4000, 8000, "-b 8 -c 1", convOk, 15999, kMono},
    {"16-bit mono 8000 Hz", 8000, 4000, "-b 16 -c 1", convOk, 3999, kMono},
    {"8-bit mono 11025 Hz", 11025, 5513, "-b 8 -c 1", convOk, 4000, kMono},
    {"16-bit mono 16000 Hz", 16000, 8000, "-b 16 -c 1", convOk, 4000, kMono},
    {"16-bit stereo 22050 Hz", 22050, 11025, "-b 16 -c 2", convOk, 4000, kStereo},
    {"8-bit stereo 32000 Hz", 32000, 16000, "-b 8 -c 2", convOk, 4000, kStereo},
    {"16-bit stereo 44100 Hz", 44100, 22050, "-b 16 -c 2", convOk, 4000, kStereo},
    {"16-bit stereo 48000 Hz", 48000, 24000, "-b 16 -c 2", convOk, 4000, kStereo},
    // sox writes a plain PCM header above 48 kHz.
    {"16-bit stereo 96000 Hz", 96000, 48000, "-b 16 -c 2", convOk, 4000, kStereo},
    {"8-bit mono, odd data size and its pad byte", 8000, 4001, "-b 8 -c 1", convOk, 4000, kMono},
    {"LIST INFO chunk inserted by the test", 8000, 4000, "-b 16 -c 1", convOk, 3999, kMono, AddListInfo},
    {"odd-sized chunk inserted by the test", 22050, 11025, "-b 16 -c 2", convOk, 4000, kStereo, AddOddChunk},
    // Plain PCM 32-bit: accepted, and read from each sample's two low bytes, so the tone is lost.
    {"32-bit plain PCM mono", 8000, 4000, "-t wavpcm -b 32 -c 1", convOk, 3999},
    {"24-bit extensible", 8000, 4000, "-b 24 -c 1", convUnknownCodec},
    {"32-bit extensible", 8000, 4000, "-b 32 -c 1", convUnknownCodec},
    {"16-bit 4 channels extensible", 8000, 4000, "-b 16 -c 4", convUnknownCodec},
    {"32-bit float", 44100, 4000, "-e floating-point -b 32", convUnknownCodec},
    {"64-bit float", 44100, 4000, "-e floating-point -b 64", convUnknownCodec},
    {"A-law", 8000, 4000, "-e a-law", convUnknownCodec},
    {"u-law", 8000, 4000, "-e u-law", convUnknownCodec},
    {"IMA ADPCM", 8000, 4000, "-e ima-adpcm", convUnknownCodec},
    {"MS ADPCM", 8000, 4000, "-e ms-adpcm", convUnknownCodec},
    {"GSM", 8000, 4000, "-e gsm-full-rate", convUnknownCodec},
    {"24-bit plain PCM mono, block align 3", 8000, 4000, "-t wavpcm -b 24 -c 1", convDamaged},
    {"24-bit plain PCM stereo, block align 6", 8000, 4000, "-t wavpcm -b 24 -c 2", convDamaged},
    {"32-bit plain PCM stereo, block align 8", 8000, 4000, "-t wavpcm -b 32 -c 2", convDamaged},
    {"16-bit plain PCM 4 channels, block align 8", 8000, 4000, "-t wavpcm -b 16 -c 4", convDamaged},
    // Sizes that lie: what was produced before the frames ran out stays in the output.
    {"piped, data size 0x7ffff000", 8000, 4000, "-b 16 -c 1", convDamaged, 3999, 0, nullptr, true},
    {"piped stereo, data size 0x7ffff000", 44100, 22050, "-b 16 -c 2", convDamaged, 4000, 0, nullptr, true},
    {"cut mid-frame by the test", 44100, 22050, "-b 16 -c 2", convDamaged, 2000, 0, Truncate},
    {"data size halved by the test", 16000, 8000, "-b 16 -c 1", convOk, 2000, kMono, ClaimHalf},
    {"data size off the frame grid by the test", 48000, 24000, "-b 16 -c 2", convOk, 2000, kStereo,
     ClaimPartFrame},
};

// What sox's stat effect says of a file.
struct SoxStat {
  long samples = -1;
  double rms = -1;
};

SoxStat StatOf(const fs::path& wav) {
  std::string output;
  EXPECT_TRUE(Shell("sox '" + wav.string() + "' -n stat", output)) << output;
  SoxStat s;
  auto number = [&output](const char* label) {
    std::size_t at = output.find(label);
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + std::strlen(label));
  };
  s.samples = static_cast<long>(number("Samples read:"));
  s.rms = number("RMS     amplitude:");
  return s;
}

void PrintTo(const SoxCase& c, std::ostream* os) { *os << c.name; }

class SoxFiles : public testing::TestWithParam<SoxCase> {};

TEST_P(SoxFiles, ResultOutputSizeAndRoundTrip) {
  if (!SoxAvailable())
    GTEST_SKIP() << "sox is not installed (./test installs it): real-world WAV files not tested";
  const SoxCase& c = GetParam();
  ScratchDir dir("msgwav-sox");
  const fs::path wavPath = fs::path(dir / "input.wav");
  const std::string made = wavPath.string();
  std::string command = "sox -R -D -r " + std::to_string(c.rate) + " -n " + c.options + " " +
                        (c.piped ? "-t wav -" : "'" + made + "'") + " synth " + std::to_string(c.frames) +
                        "s sine 400 vol 0.25" + (c.piped ? " | cat > '" + made + "'" : "");
  std::string soxOutput;
  ASSERT_TRUE(Shell(command, soxOutput)) << command << "\n" << soxOutput;
  Bytes wav = ReadFile(wavPath);
  ASSERT_GT(wav.size(), 44u);
  if (c.patch) c.patch(wav);
  SCOPED_TRACE(Describe(wav));

  for (DeviceFormat device : {dfTR62XX, dfMB17X}) {
    SCOPED_TRACE(device == dfTR62XX ? "TR62XX" : "MB17X");
    EngineRun toDevice = Convert(wav, Direction::ToDevice, device);
    ASSERT_EQ(toDevice.result, c.result);
    // One A-law byte a sample; two ADPCM codes a byte, an unpaired last one not stored.
    const std::uint32_t bytes = device == dfTR62XX ? c.samples / 2 : c.samples;
    EXPECT_EQ(toDevice.output.size(), bytes);
    if (c.rms == 0) continue;

    EngineRun back = Convert(toDevice.output, Direction::FromDevice, device);
    ASSERT_EQ(back.result, convOk);
    const fs::path backPath = fs::path(dir / "back.wav");
    WriteFile(backPath, back.output);
    SoxStat stat = StatOf(backPath);
    EXPECT_EQ(stat.samples, device == dfTR62XX ? 2 * (c.samples / 2) : c.samples);
    // Within a decibel: the filters' passband ripple (row 1 is 0.5 dB down
    // at 400 Hz) and codec noise. A mean instead of a sum would be 6 dB off.
    EXPECT_NEAR(stat.rms / c.rms, 1.0, 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(RealWorld, SoxFiles, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SoxCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
