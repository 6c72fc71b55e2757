// The telephone codecs' decoders over any bytes, and their encoders over the
// same bytes read as samples. Besides no crash or sanitizer report: every
// byte decodes to its samples, a stream split anywhere decodes and encodes
// as it does whole, and what a decoder gives back comes back from its
// encoder where the codec promises it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "alaw.h"
#include "fuzz_check.h"
#include "g722.h"
#include "gsm_codec.h"
#include "ulaw.h"
#include "vox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t split = size ? data[0] % (size + 1) : 0;

  // µ-law: a code a sample; every code but negative zero is its sample's code.
  std::vector<std::int16_t> linear(size);
  ULawExpandBlock(data, size, linear.data());
  std::vector<std::uint8_t> codes(size);
  ULawCompressBlock(linear.data(), size, codes.data());
  for (std::size_t i = 0; i < size; ++i) FUZZ_CHECK(codes[i] == data[i] || data[i] == 0x7F);

  // A-law: a code a sample, and every code is its sample's code.
  ALawExpandBlock(data, size, linear.data());
  ALawCompressBlock(linear.data(), static_cast<std::int32_t>(size), codes.data());
  for (std::size_t i = 0; i < size; ++i)
    FUZZ_CHECK(codes[i] == data[i] && linear[i] == ALawExpandSample(data[i]));

  // VOX: two samples a byte, each a 12-bit value scaled up.
  std::vector<std::int16_t> whole(2 * size), parts(2 * size);
  VoxState voxWhole, voxParts;
  VoxDecodeBlock(data, size, whole.data(), voxWhole);
  VoxDecodeBlock(data, split, parts.data(), voxParts);
  VoxDecodeBlock(data + split, size - split, parts.data() + 2 * split, voxParts);
  FUZZ_CHECK(whole == parts);
  for (std::int16_t s : whole) FUZZ_CHECK(s % 16 == 0);
  FUZZ_CHECK(voxWhole.index >= 0 && voxWhole.index < kVoxSteps);

  // G.722: two samples a byte.
  G722DecoderState g722Whole, g722Parts;
  G722Decode(data, size, whole.data(), g722Whole);
  G722Decode(data, split, parts.data(), g722Parts);
  G722Decode(data + split, size - split, parts.data() + 2 * split, g722Parts);
  FUZZ_CHECK(whole == parts);

  // GSM 06.10, raw and in WAV: whole units, split between two of them; a
  // raw frame without GSM's first nibble stops both at the same frame.
  for (const bool wav49 : {false, true}) {
    GsmDecoder gsmWhole(wav49), gsmParts(wav49);
    const std::size_t units = size / gsmWhole.UnitBytes();
    const std::size_t cut = units ? split % (units + 1) : 0;
    std::vector<std::int16_t> gsmAll(units * gsmWhole.UnitSamples()), gsmSplit(gsmAll.size());
    const bool wholeDecoded = gsmWhole.Decode(data, units, gsmAll.data());
    bool partsDecoded = gsmParts.Decode(data, cut, gsmSplit.data());
    if (partsDecoded)
      partsDecoded = gsmParts.Decode(data + cut * gsmWhole.UnitBytes(), units - cut,
                                     gsmSplit.data() + cut * gsmWhole.UnitSamples());
    FUZZ_CHECK(wholeDecoded == partsDecoded);
    FUZZ_CHECK(!wav49 || wholeDecoded);
    if (wholeDecoded) FUZZ_CHECK(gsmAll == gsmSplit);
  }

  // The encoders over the bytes as 16-bit samples, whole and split, with an
  // odd count held back as the codec promises.
  const std::size_t count = size / 2;
  std::vector<std::int16_t> samples(count);
  if (count) std::memcpy(samples.data(), data, 2 * count);
  const std::size_t at = count ? split % (count + 1) : 0;
  std::vector<std::uint8_t> bytesWhole(count / 2 + 1), bytesParts(count / 2 + 1);

  // The G.711 block encoders give each sample its own code.
  std::vector<std::uint8_t> g711(count);
  ALawCompressBlock(samples.data(), static_cast<std::int32_t>(count), g711.data());
  for (std::size_t i = 0; i < count; ++i) FUZZ_CHECK(g711[i] == ALawCompressSample(samples[i]));
  ULawCompressBlock(samples.data(), count, g711.data());
  for (std::size_t i = 0; i < count; ++i) FUZZ_CHECK(g711[i] == ULawCompressSample(samples[i]));

  VoxStreamEncoder voxEncoder, voxSplit;
  std::size_t written = voxEncoder(samples.data(), static_cast<int>(count), bytesWhole.data());
  FUZZ_CHECK(written == count / 2);
  std::size_t first = voxSplit(samples.data(), static_cast<int>(at), bytesParts.data());
  FUZZ_CHECK(first + voxSplit(samples.data() + at, static_cast<int>(count - at), bytesParts.data() + first) ==
             written);
  FUZZ_CHECK(bytesWhole == bytesParts);
  // What the encoder wrote decodes to the state it reached.
  VoxState replay;
  VoxDecodeBlock(bytesWhole.data(), written, whole.data(), replay);
  if (count % 2 == 0)
    FUZZ_CHECK(replay.predicted == voxEncoder.State().predicted && replay.index == voxEncoder.State().index);

  G722EncoderState g722Encoder, g722Split;
  written = G722Encode(samples.data(), count, bytesWhole.data(), g722Encoder);
  FUZZ_CHECK(written == count / 2 && g722Encoder.holding == (count % 2 == 1));
  first = G722Encode(samples.data(), at, bytesParts.data(), g722Split);
  FUZZ_CHECK(first + G722Encode(samples.data() + at, count - at, bytesParts.data() + first, g722Split) ==
             written);
  FUZZ_CHECK(std::memcmp(bytesWhole.data(), bytesParts.data(), written) == 0);

  // GSM: whole units as they fill, the last padded with silence; every frame
  // written is one libgsm reads back.
  for (const bool wav49 : {false, true}) {
    GsmStreamEncoder gsmEncoder(wav49), gsmSplit(wav49);
    const std::size_t unitBytes = wav49 ? kGsmWavBlockBytes : kGsmFrameBytes;
    const std::size_t unitSamples = wav49 ? kGsmWavBlockSamples : kGsmFrameSamples;
    std::vector<std::uint8_t> gsmAll(count + 2 * kGsmWavBlockBytes), gsmParts(gsmAll.size());
    std::size_t made = gsmEncoder(samples.data(), static_cast<int>(count), gsmAll.data());
    made += gsmEncoder.Flush(gsmAll.data() + made);
    FUZZ_CHECK(made == (count + unitSamples - 1) / unitSamples * unitBytes);
    std::size_t part = gsmSplit(samples.data(), static_cast<int>(at), gsmParts.data());
    part += gsmSplit(samples.data() + at, static_cast<int>(count - at), gsmParts.data() + part);
    part += gsmSplit.Flush(gsmParts.data() + part);
    FUZZ_CHECK(part == made && std::memcmp(gsmAll.data(), gsmParts.data(), made) == 0);
    GsmDecoder gsmBack(wav49);
    std::vector<std::int16_t> back(made / unitBytes * unitSamples);
    FUZZ_CHECK(gsmBack.Decode(gsmAll.data(), made / unitBytes, back.data()));
  }
  return 0;
}
