// GSM 06.10 against its reference, libgsm, as Debian's own programs run it:
// toast for raw frames, sox for Microsoft's GSM 6.10 WAV.
#include "gsm_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codec_signals.h"
#include "scratch_dir.h"
#include "wav_files.h"
#include "wav_writer.h"

namespace {

std::string Shell(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

std::string Le16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t s : samples) {
    bytes += static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF);
    bytes += static_cast<char>(static_cast<std::uint16_t>(s) >> 8);
  }
  return bytes;
}

// A chunk's body in a RIFF file.
std::string Chunk(const std::string& wav, const char* id) {
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    std::uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(wav[at + 4 + i]);
    if (wav.compare(at, 4, id) == 0) return wav.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return {};
}

// The encoder stage's bytes, in one call or split at every offset of a frame, and its flush.
std::string Encoded(const std::vector<std::int16_t>& in, bool wav49, bool split) {
  GsmStreamEncoder encoder(wav49);
  std::string bytes;
  std::vector<std::uint8_t> out(in.size() + 2 * kGsmWavBlockBytes);
  std::size_t read = 0;
  const std::vector<std::size_t> chunks = split ? CodecChunks(in.size()) : std::vector<std::size_t>{in.size()};
  for (std::size_t chunk : chunks) {
    const std::size_t made = encoder(in.data() + read, static_cast<int>(chunk), out.data());
    bytes.append(reinterpret_cast<const char*>(out.data()), made);
    read += chunk;
  }
  const std::size_t last = encoder.Flush(out.data());
  bytes.append(reinterpret_cast<const char*>(out.data()), last);
  return bytes;
}

std::string Decoded(const std::string& codes, bool wav49) {
  GsmDecoder decoder(wav49);
  const std::size_t units = codes.size() / decoder.UnitBytes();
  std::vector<std::int16_t> samples(units * decoder.UnitSamples());
  EXPECT_TRUE(decoder.Decode(reinterpret_cast<const std::uint8_t*>(codes.data()), units, samples.data()));
  return Le16(samples);
}

std::string GsmWav(const std::string& blocks, std::uint32_t samples) {
  std::uint8_t header[kMostWavHeaderSize];
  const auto size = static_cast<std::uint32_t>(blocks.size());
  const std::uint32_t made = MakeWavHeader(header, Codec::Gsm, 8000, size, samples);
  return std::string(reinterpret_cast<const char*>(header), made) + blocks + std::string(size % 2, '\0');
}

// Every signal, its last frame (or pair) padded with silence: toast's frames
// and sox's GSM WAV file, header and all, whole and split at every offset.
TEST(Gsm, SignalsEncodeAsToastAndSox) {
  ScratchDir dir;
  for (const CodecSignal& signal : CodecSignals()) {
    SCOPED_TRACE(signal.name);
    dir.Write("in.sw", Le16(signal.samples));
    dir.Write("in.wav", WavFile(1, 8000, signal.samples));
    const std::string frames = Shell("toast -l -c '" + (dir / "in.sw") + "'");
    ASSERT_EQ(frames.size(), (signal.samples.size() + 159) / 160 * 33);
    EXPECT_EQ(Encoded(signal.samples, false, false), frames);
    EXPECT_EQ(Encoded(signal.samples, false, true), frames);

    Shell("sox '" + (dir / "in.wav") + "' -e gsm-full-rate '" + (dir / "sox.wav") + "'");
    const std::string sox = dir.Read("sox.wav");
    const std::string blocks = Encoded(signal.samples, true, true);
    ASSERT_EQ(blocks.size(), (signal.samples.size() + 319) / 320 * 65);
    EXPECT_EQ(Encoded(signal.samples, true, false), blocks);
    // sox's header is msgwav's, but that sox counts the pad byte after odd data in its size.
    const std::string ours = GsmWav(blocks, static_cast<std::uint32_t>(signal.samples.size()));
    EXPECT_EQ(Chunk(ours, "fmt "), Chunk(sox, "fmt "));
    EXPECT_EQ(Chunk(ours, "fact"), Chunk(sox, "fact"));
    EXPECT_TRUE(Chunk(sox, "data").substr(0, blocks.size()) == blocks);
    EXPECT_EQ(Chunk(sox, "data").size(), blocks.size() + blocks.size() % 2);
  }
}

// toast's and sox's frames of every signal, and frames of noise, decode to
// their samples.
TEST(Gsm, StreamsDecodeAsToastAndSox) {
  ScratchDir dir;
  std::vector<std::pair<std::string, std::vector<std::int16_t>>> inputs;
  for (const CodecSignal& signal : CodecSignals()) inputs.emplace_back(signal.name, signal.samples);
  for (const auto& [name, samples] : inputs) {
    SCOPED_TRACE(name);
    const std::string frames = Encoded(samples, false, false);
    dir.Write("in.gsm", frames);
    EXPECT_EQ(Decoded(frames, false), Shell("toast -d -l -c '" + (dir / "in.gsm") + "'"));
    const std::string blocks = Encoded(samples, true, false);
    dir.Write("in.wav", GsmWav(blocks, static_cast<std::uint32_t>(blocks.size() / 65 * 320)));
    EXPECT_EQ(Decoded(blocks, true), Shell("sox '" + (dir / "in.wav") + "' -t raw -e signed -b 16 -"));
  }

  // Any bytes are a pair of WAV49 frames; a raw frame needs GSM's first nibble.
  std::vector<std::uint8_t> noise = CodecNoiseBytes(200 * 65);
  const std::string blocks(noise.begin(), noise.end());
  dir.Write("noise.wav", GsmWav(blocks, 200 * 320));
  EXPECT_EQ(Decoded(blocks, true), Shell("sox '" + (dir / "noise.wav") + "' -t raw -e signed -b 16 -"));
  std::string frames = blocks.substr(0, 390 * 33);
  for (std::size_t at = 0; at < frames.size(); at += 33)
    frames[at] = static_cast<char>(0xD0 | (frames[at] & 0x0F));
  dir.Write("noise.gsm", frames);
  EXPECT_EQ(Decoded(frames, false), Shell("toast -d -l -c '" + (dir / "noise.gsm") + "'"));

  GsmDecoder decoder(false);
  std::int16_t samples[2 * kGsmFrameSamples];
  frames[33] = 0x2A;
  EXPECT_FALSE(decoder.Decode(reinterpret_cast<const std::uint8_t*>(frames.data()), 2, samples));
}

}  // namespace
