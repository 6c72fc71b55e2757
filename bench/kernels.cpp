// The engine's kernels and both paths, on in-memory streams.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "adpcm.h"
#include "alaw.h"
#include "convert.h"
#include "g722.h"
#include "gsm_codec.h"
#include "ulaw.h"
#include "vox.h"
#include "wav_files.h"

namespace {

// A fast sine of about 126 samples a period, shaped by a slow one of about 8976, with peaks below
// 12000. Over the 4096 samples most kernels take, the slow sine gets to 2.87 radians, just short
// of half a period, so the level rises from zero and falls nearly back to it.
std::vector<std::int16_t> Speech(std::size_t count) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(12000 * std::sin(0.05 * i) * std::sin(0.0007 * i));
  return samples;
}

// One code at a time through the codec itself, against the table the blocks use.
void ALawCompressPerSample(benchmark::State& state) {
  std::vector<std::int16_t> in = Speech(4096);
  std::vector<std::uint8_t> out(in.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = ALawCompressSample(in[i]);
    // Nothing else reads out, so without this use the optimiser could drop the loop being timed.
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(ALawCompressPerSample);

void ALawExpandPerSample(benchmark::State& state) {
  std::vector<std::int16_t> codes(4096), out(4096);
  // 37 is odd and so shares no factor with 256: the codes 0, 37, 74 and so on meet each byte value
  // once in 256 steps, 16 times in all, in an order that jumps about.
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::int16_t>(i * 37 % 256);
  for (auto _ : state) {
    for (std::size_t i = 0; i < codes.size(); ++i) out[i] = ALawExpandSample(codes[i]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * codes.size());
}
BENCHMARK(ALawExpandPerSample);

// The blocks that a conversion runs, through those tables.
void ALawCompressBlocks(benchmark::State& state) {
  std::vector<std::int16_t> in = Speech(4096);
  std::vector<std::uint8_t> out(in.size());
  for (auto _ : state) {
    ALawCompressBlock(in.data(), static_cast<std::int32_t>(in.size()), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(ALawCompressBlocks);

void ALawExpandBlocks(benchmark::State& state) {
  std::vector<std::uint8_t> codes(4096);
  std::vector<std::int16_t> out(codes.size());
  // The same sequence as in ALawExpandPerSample, held in bytes here, so both kernels expand equal
  // codes.
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint8_t>(i * 37 % 256);
  for (auto _ : state) {
    ALawExpandBlock(codes.data(), codes.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * codes.size());
}
BENCHMARK(ALawExpandBlocks);

void AdpcmEncodePerSample(benchmark::State& state) {
  std::vector<std::int16_t> in = Speech(4096);
  // One state serves all iterations; it is not set back to its start between them.
  AdpcmState adpcm;
  for (auto _ : state) {
    unsigned codes = 0;
    for (std::int16_t x : in) codes += AdpcmEncodeSample(x, adpcm);
    benchmark::DoNotOptimize(codes);
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(AdpcmEncodePerSample);

void AdpcmDecodePerSample(benchmark::State& state) {
  std::vector<std::uint8_t> codes(4096);
  // 4-bit codes: 7 is odd, so 0, 7, 14, 5 and so on pass through all 16 values before repeating,
  // 256 times over the vector.
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint8_t>(i * 7 % 16);
  AdpcmState adpcm;
  for (auto _ : state) {
    std::int32_t sum = 0;
    for (std::uint8_t c : codes) sum += AdpcmDecodeSample(c, adpcm);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * codes.size());
}
BENCHMARK(AdpcmDecodePerSample);

// The telephone codecs' blocks; items are samples.
std::vector<std::uint8_t> NoiseBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  // The fixed seed gives every run the same bytes. The top 8 bits are taken because the low bits
  // of such a generator repeat after short cycles. The first step gives 1015568748, whose top byte
  // is 60.
  std::uint32_t seed = 1;
  for (auto& b : bytes) b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  return bytes;
}

void ULawCompressBlocks(benchmark::State& state) {
  std::vector<std::int16_t> in = Speech(4096);
  std::vector<std::uint8_t> out(in.size());
  for (auto _ : state) {
    ULawCompressBlock(in.data(), in.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(ULawCompressBlocks);

void ULawExpandBlocks(benchmark::State& state) {
  std::vector<std::uint8_t> codes = NoiseBytes(4096);
  std::vector<std::int16_t> out(codes.size());
  for (auto _ : state) {
    ULawExpandBlock(codes.data(), codes.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * codes.size());
}
BENCHMARK(ULawExpandBlocks);

void VoxEncodeBlocks(benchmark::State& state) {
  std::vector<std::int16_t> in = Speech(4096);
  // Two samples go into a byte, so 4096 samples need 2048 bytes.
  std::vector<std::uint8_t> out(in.size() / 2);
  VoxStreamEncoder encoder;
  for (auto _ : state) {
    benchmark::DoNotOptimize(encoder(in.data(), static_cast<int>(in.size()), out.data()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(VoxEncodeBlocks);

void VoxDecodeBlocks(benchmark::State& state) {
  std::vector<std::uint8_t> bytes = NoiseBytes(2048);
  std::vector<std::int16_t> out(2 * bytes.size());
  VoxState vox;
  for (auto _ : state) {
    VoxDecodeBlock(bytes.data(), bytes.size(), out.data(), vox);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * out.size());
}
BENCHMARK(VoxDecodeBlocks);

// GSM 06.10 through libgsm, raw frames and WAV pairs (Arg 1).
void GsmEncodeBlocks(benchmark::State& state) {
  // GSM works on frames of 160 samples and the WAV layout on pairs of them, so the count is a
  // multiple of 320: 5120 samples are 32 frames or 16 pairs, with nothing left over in either
  // layout.
  std::vector<std::int16_t> in = Speech(320 * 16);
  std::vector<std::uint8_t> out(in.size());
  GsmStreamEncoder encoder(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(encoder(in.data(), static_cast<int>(in.size()), out.data()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(GsmEncodeBlocks)->Arg(0)->Arg(1);

void GsmDecodeBlocks(benchmark::State& state) {
  const bool wav49 = state.range(0) != 0;
  std::vector<std::uint8_t> codes(33 * 32);
  std::vector<std::int16_t> in = Speech(320 * 16);
  GsmStreamEncoder encoder(wav49);
  // Encoded once, ahead of the timed loop. Noise would not do as input here, since libgsm rejects
  // a raw frame that lacks its signature nibble. The 1056 bytes of codes hold 32 raw frames of 33
  // bytes, or 16 pairs of 65, which take 1040.
  encoder(in.data(), static_cast<int>(in.size()), codes.data());
  std::vector<std::int16_t> out(in.size());
  GsmDecoder decoder(wav49);
  // Decode counts in pairs for the WAV layout and in frames for the raw one; 16 times 320 and 32
  // times 160 both fill the 5120 samples of out.
  const std::size_t units = wav49 ? 16 : 32;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder.Decode(codes.data(), units, out.data()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * out.size());
}
BENCHMARK(GsmDecodeBlocks)->Arg(0)->Arg(1);

void G722EncodeBlocks(benchmark::State& state) {
  std::vector<std::int16_t> in = Speech(4096);
  std::vector<std::uint8_t> out(in.size() / 2);
  G722EncoderState g722;
  for (auto _ : state) {
    benchmark::DoNotOptimize(G722Encode(in.data(), in.size(), out.data(), g722));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(G722EncodeBlocks);

void G722DecodeBlocks(benchmark::State& state) {
  std::vector<std::uint8_t> bytes = NoiseBytes(2048);
  std::vector<std::int16_t> out(2 * bytes.size());
  G722DecoderState g722;
  for (auto _ : state) {
    G722Decode(bytes.data(), bytes.size(), out.data(), g722);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * out.size());
}
BENCHMARK(G722DecodeBlocks);

Bytes SpeechWav(std::uint32_t rate, std::uint16_t channels, std::size_t frames) {
  return Pcm16Wav(rate, channels, Speech(frames * channels));
}

// One whole conversion per iteration; items are input frames or bytes.
void RunPath(benchmark::State& state, std::vector<std::uint8_t> input, Direction direction,
             std::size_t items) {
  const auto device = static_cast<DeviceFormat>(state.range(0));
  // Decoding makes the data grow: a byte of two 4-bit codes becomes two 16-bit samples, which is
  // four bytes, and the 64 more leave room for a header. The buffer has a fixed size, so a write
  // beyond it would fail.
  std::vector<std::uint8_t> output(input.size() * 4 + 64);
  for (auto _ : state) {
    // New streams for each iteration, so both start at position zero; opening and closing them is
    // part of the time measured.
    std::FILE* in = fmemopen(input.data(), input.size(), "rb");
    std::FILE* out = fmemopen(output.data(), output.size(), "wb");
    ConvResult r = ConvertFile(in, out, direction, device, nullptr);
    std::fclose(in);
    std::fclose(out);
    if (r != convOk) state.SkipWithError("conversion failed");
  }
  state.SetItemsProcessed(state.iterations() * items);
}

// Ten seconds of frames at each rate; a stereo frame counts once, though it holds two samples.
constexpr std::size_t kFrames44k = 44100 * 10;
constexpr std::size_t kFrames8k = 8000 * 10;
constexpr std::size_t kDeviceBytes = 8000 * 10;

void WavToDevicePerFrame44kStereo(benchmark::State& state) {
  RunPath(state, SpeechWav(44100, 2, kFrames44k), Direction::ToDevice, kFrames44k);
}
BENCHMARK(WavToDevicePerFrame44kStereo)->Arg(dfMB17X)->Arg(dfTR62XX);

void WavToDevicePerFrame8kMono(benchmark::State& state) {
  RunPath(state, SpeechWav(8000, 1, kFrames8k), Direction::ToDevice, kFrames8k);
}
BENCHMARK(WavToDevicePerFrame8kMono)->Arg(dfMB17X)->Arg(dfTR62XX);

void DeviceToWavPerByte(benchmark::State& state) {
  std::vector<std::uint8_t> device(kDeviceBytes);
  // 251 is prime, so the bytes 0, 131, 11, 142 and so on run through 0 to 250 without repeating,
  // then start again; 251 to 255 do not occur.
  for (std::size_t i = 0; i < device.size(); ++i) device[i] = static_cast<std::uint8_t>(i * 131 % 251);
  RunPath(state, device, Direction::FromDevice, kDeviceBytes);
}
BENCHMARK(DeviceToWavPerByte)->Arg(dfMB17X)->Arg(dfTR62XX);

}  // namespace
