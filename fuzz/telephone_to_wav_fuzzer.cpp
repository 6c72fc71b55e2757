// ConvertTelephoneToWav over any bytes, read as each telephone file that
// holds its own codes: the headerless ones and Sun audio, whose header is
// the fuzzer's too. Every byte of a headerless file is a code (of GSM, each
// whole frame); a Sun audio file is either refused or decoded for as many
// codes as its header and its size allow.
#include <algorithm>
#include <cstdint>
#include <string>

#include "callback_stream.h"
#include "fuzz_check.h"
#include "gsm_codec.h"
#include "telephone_to_wav.h"

namespace {

std::uint32_t LittleAt(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

std::uint32_t BigAt(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// The samples a file's codes make, and at what rate; false where it is refused.
bool Expected(const FormatInfo& format, const std::uint8_t* data, std::size_t size, std::uint64_t& samples,
              std::uint32_t& rate) {
  rate = format.writtenRate;
  std::uint64_t bytes = size;
  if (format.container == Container::Au) {
    if (size < 24) return false;
    const std::uint32_t offset = BigAt(data + 4), length = BigAt(data + 8), encoding = BigAt(data + 12);
    rate = BigAt(data + 16);
    if (BigAt(data) != 0x2E736E64 || offset < 24 || offset > size || rate == 0) return false;
    if ((encoding != 1 && encoding != 27) || BigAt(data + 20) != 1) return false;
    bytes = size - offset;
    if (length != UINT32_MAX) bytes = std::min<std::uint64_t>(bytes, length);
  }
  switch (format.codec) {
    case Codec::Pcm16:
      samples = bytes / 2;
      break;
    case Codec::G722:
    case Codec::Vox:
      samples = 2 * bytes;
      break;
    case Codec::Gsm:
      // Whole frames only, each beginning with GSM 06.10's 0xD.
      for (std::uint64_t at = 0; at + kGsmFrameBytes <= bytes; at += kGsmFrameBytes)
        if (data[at] >> 4 != 0xD) return false;
      samples = bytes / kGsmFrameBytes * kGsmFrameSamples;
      break;
    default:
      samples = bytes;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const FormatInfo& format : kFormats) {
    if (!format.telephone || format.container == Container::Wav) continue;
    MemoryInput in(data, size);
    MemoryOutput out(SIZE_MAX);
    MemoryOutput text(SIZE_MAX, SIZE_MAX);
    engine_io::Log log(text.get());
    std::uint32_t seconds = 0;
    const ConvResult r = ConvertTelephoneToWav(in.get(), out.get(), format, log, seconds);
    std::fflush(out.get());
    std::uint64_t samples = 0;
    std::uint32_t rate = 0;
    if (!Expected(format, data, size, samples, rate)) {
      FUZZ_CHECK(r == convDamaged || r == convUnknownCodec);
      // A GSM frame is found bad only when its turn comes; the caller's
      // temporary file, not this output, is what the user never sees.
      FUZZ_CHECK(out.size() == 0 || format.codec == Codec::Gsm);
      continue;
    }
    FUZZ_CHECK(r == convOk);
    FUZZ_CHECK(seconds == samples / rate);
    FUZZ_CHECK(out.size() == 44 + 2 * samples);
    const std::string& h = out.head();
    FUZZ_CHECK(h.compare(0, 4, "RIFF") == 0 && h.compare(8, 8, "WAVEfmt ") == 0 &&
               h.compare(36, 4, "data") == 0);
    FUZZ_CHECK(LittleAt(h, 24) == rate);
    FUZZ_CHECK(LittleAt(h, 40) == 2 * samples);
  }
  return 0;
}
