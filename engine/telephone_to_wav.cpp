/*
 * Turns telephone-coded input into a 16-bit mono WAV file. The container's header, where there is
 * one, settles the codec, rate, offset and sizes; the input's measured length then caps them. That
 * fixes the sample total before any output, because the WAV header goes out first and is not
 * rewritten here. A block loop then reads whole units, decodes them and writes the samples, with
 * the decoder carrying its state across blocks. The input has to be seekable. A separate scan
 * finds out why a GSM input could not be read.
 */
#include "telephone_to_wav.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "alaw.h"
#include "g722.h"
#include "gsm_codec.h"
#include "stream_io.h"
#include "ulaw.h"
#include "vox.h"
#include "wav_reader.h"
#include "wav_writer.h"

namespace {

// A telephone codec's decoder: `UnitBytes()` bytes make `UnitSamples()`
// samples, and a last part of a unit is none.
class TelephoneDecoder {
 public:
  TelephoneDecoder(Codec codec, Container container) : codec_(codec) {
    // Filled for GSM alone, so the unit sizes below can test `gsm_` instead of the codec.
    if (codec == Codec::Gsm) gsm_.emplace(container == Container::Wav);
  }

  std::uint32_t UnitBytes() const { return gsm_ ? gsm_->UnitBytes() : codec_ == Codec::Pcm16 ? 2 : 1; }
  // One G.722 or VOX byte makes two samples; two PCM bytes make one.
  std::uint32_t UnitSamples() const {
    return gsm_ ? gsm_->UnitSamples() : codec_ == Codec::G722 || codec_ == Codec::Vox ? 2 : 1;
  }

  // False where the codes are none of the codec's.
  bool Decode(const std::uint8_t* codes, std::size_t units, std::int16_t* out) {
    // Only GSM can refuse its input; for the other codecs any byte pattern decodes.
    switch (codec_) {
      case Codec::ALaw:
        ALawExpandBlock(codes, units, out);
        break;
      case Codec::ULaw:
        ULawExpandBlock(codes, units, out);
        break;
      case Codec::G722:
        G722Decode(codes, units, out, g722_);
        break;
      case Codec::Vox:
        VoxDecodeBlock(codes, units, out, vox_);
        break;
      case Codec::Gsm:
        return gsm_->Decode(codes, units, out);
      default:  // 16-bit little-endian
        // Put together from bytes, so the host's byte order does not matter: 34 12 becomes 0x1234.
        for (std::size_t i = 0; i < units; ++i)
          out[i] =
              static_cast<std::int16_t>(static_cast<std::uint16_t>(codes[2 * i] | codes[2 * i + 1] << 8));
    }
    return true;
  }

 private:
  Codec codec_;
  // These states live as long as the decoder, so a stream cut into blocks decodes as one.
  G722DecoderState g722_;
  VoxState vox_;
  std::optional<GsmDecoder> gsm_;
};

// Keeps other codecs from reaching the decoder's default case, which would read them as 16-bit
// samples.
bool Decodes(Codec codec) {
  return codec == Codec::ALaw || codec == Codec::ULaw || codec == Codec::Pcm16 || codec == Codec::G722 ||
         codec == Codec::Vox || codec == Codec::Gsm;
}

// What a Sun audio file's header says: its codes after `offset`, `size`
// bytes of them where it says, at `rate` Hz.
struct AuFile {
  Codec codec = Codec::ULaw;
  std::uint32_t offset = 0;
  std::uint32_t size = UINT32_MAX;
  std::uint32_t rate = 0;
};

ConvResult ReadAuHeader(std::FILE* input, AuFile& file) {
  std::uint8_t header[kAuHeaderSize];
  if (std::fread(header, 1, sizeof header, input) != sizeof header)
    return std::ferror(input) ? convReadError : convDamaged;
  std::uint32_t fields[6];
  // Big-endian fields: bytes 00 00 1F 40 make 8000. The top byte is widened first, as shifting it
  // by 24 could reach an int's sign bit.
  for (int i = 0; i < 6; ++i)
    fields[i] = static_cast<std::uint32_t>(header[4 * i]) << 24 | header[4 * i + 1] << 16 |
                header[4 * i + 2] << 8 | header[4 * i + 3];
  // A zero rate is refused here because the playing time is later divided by it.
  if (fields[0] != 0x2E736E64 || fields[1] < kAuHeaderSize || fields[4] == 0) return convDamaged;
  // Mono G.711, as telephone systems take it; anything else is a recording's business.
  if ((fields[3] != 1 && fields[3] != 27) || fields[5] != 1) return convUnknownCodec;
  file = {fields[3] == 1 ? Codec::ULaw : Codec::ALaw, fields[1], fields[2], fields[4]};
  return convOk;
}

}  // namespace

ConvResult ConvertTelephoneToWav(std::FILE* input, std::FILE* output, const FormatInfo& format,
                                 engine_io::Log& log, std::uint32_t& totalSeconds) {
  // The values for a raw file: codes from byte 0, no stated size, the format's own rate.
  AuFile au{format.codec, 0, UINT32_MAX, format.writtenRate};
  std::uint32_t stated = UINT32_MAX;  // the samples a header says it holds
  if (format.container == Container::Au) {
    if (ConvResult r = ReadAuHeader(input, au); r != convOk) return r;
  }
  if (format.container == Container::Wav && format.codec == Codec::Gsm) {
    GsmWavLayout layout;
    if (ConvResult r = ReadGsmWavHeader(input, layout); r != convOk) return r;
    au.size = layout.dataSize;
    stated = layout.samples;
  }
  if (format.container == Container::Wav && format.codec != Codec::Gsm) {
    G711WavLayout layout;
    if (ConvResult r = ReadG711WavHeader(input, layout); r != convOk) return r;
    // Its header, like Sun audio's, says which law and rate.
    au.codec = layout.uLaw ? Codec::ULaw : Codec::ALaw;
    au.rate = layout.rate;
    au.size = layout.dataSize;
    stated = layout.samples;
  }
  if (format.container == Container::Wav) {
    const std::int64_t start = engine_io::Tell(input);
    if (start < 0) return convReadError;
    au.offset = static_cast<std::uint32_t>(start);
  }
  // Asked only now, since a header may have replaced the format's codec.
  if (!Decodes(au.codec)) return convUnknownCodec;
  TelephoneDecoder decoder(au.codec, format.container);
  if (!engine_io::Seek(input, 0, SEEK_END)) return convTooLarge;
  const std::int64_t end = engine_io::Tell(input);
  // A failed Tell is negative and so also below the offset; the return tells the two cases apart.
  if (end < au.offset || !engine_io::Seek(input, au.offset, SEEK_SET))
    return end < 0 ? convTooLarge : convDamaged;
  std::uint64_t size = static_cast<std::uint64_t>(end) - au.offset;
  // A header that states more than the file holds is overruled by the file's length.
  if (au.size != UINT32_MAX && au.size < size) size = au.size;  // what follows the codes is none of them
  // Dividing first drops a partial unit: 7 bytes of PCM make 3 samples, 7 bytes of VOX make 14.
  std::uint64_t count = size / decoder.UnitBytes() * decoder.UnitSamples();
  // The silence that pads a GSM WAV file's last block is none of its samples,
  // nor what a G.711 WAV file's fact chunk leaves out.
  if (stated < count) count = stated;
  if (count > kMaxWavSamples) return convTooLarge;
  const auto total = static_cast<std::uint32_t>(count);
  // Whole seconds, rounded down: 12000 samples at 8000 Hz give 1.
  totalSeconds = total / au.rate;

  engine_io::BlockWriter writer(output);
  PutWavHeader(writer, total, au.rate);
  log.Opening();
  engine_io::Progress progress(log, total, total / 200 * 2);
  constexpr std::size_t kBlockUnits = 16384;
  constexpr std::size_t kBlockBytes = 2 * kBlockUnits;
  // The smallest of the three keeps both buffers within bounds. VOX gets 16384 units, filling
  // `samples`; a unit of 33 bytes and 160 samples would get 204.
  const std::size_t unitsAtOnce =
      std::min({kBlockUnits, kBlockBytes / decoder.UnitBytes(), kBlockBytes / decoder.UnitSamples()});
  std::uint32_t remaining = total;
  while (remaining > 0) {
    std::uint8_t codes[kBlockBytes];
    std::int16_t samples[kBlockBytes];
    // Rounded up, so that a total ending inside a unit still reads that unit: 5 samples left at 2
    // a unit ask for 3 units, and `made` then trims 6 to 5.
    const std::size_t wanted =
        std::min<std::size_t>((remaining + decoder.UnitSamples() - 1) / decoder.UnitSamples(), unitsAtOnce);
    const std::size_t got = std::fread(codes, 1, wanted * decoder.UnitBytes(), input) / decoder.UnitBytes();
    const bool decoded = decoder.Decode(codes, got, samples);
    const std::size_t made = std::min<std::size_t>(got * decoder.UnitSamples(), remaining);
    // The refused block is not written, but the blocks before it are flushed.
    if (!decoded) {
      writer.Finish();
      return convDamaged;
    }
    PutWavSamples(writer, samples, made);
    remaining -= static_cast<std::uint32_t>(made);
    progress.Reach(remaining);
    // The total never exceeds what the measured length holds, so a short read here is a failure
    // and not the normal end.
    if (got < wanted) {
      writer.Finish();  // what was decoded before the read failed still reaches the file
      return convReadError;
    }
    if (writer.Failed()) return convWriteError;
  }
  return writer.Finish() ? convOk : convWriteError;
}

// For WAV the header reader's result is ignored, since the layout carries the reason. For raw GSM,
// frames are read until one fails the check; a partial last frame is not examined, and `badFrame`
// stays -1 if none fails.
GsmFileFault DescribeGsmFile(std::FILE* input, const FormatInfo& format) {
  GsmFileFault fault;
  if (format.container == Container::Wav) {
    GsmWavLayout layout;
    ReadGsmWavHeader(input, layout);
    fault.wav = layout.fault;
    fault.found = layout.found;
    return fault;
  }
  if (!engine_io::Seek(input, 0, SEEK_SET)) return fault;
  std::uint8_t frame[kGsmFrameBytes];
  for (std::int64_t i = 0; std::fread(frame, 1, sizeof frame, input) == sizeof frame; ++i) {
    // Only the high four bits of a frame's first byte are tested: 0xD4 passes, 0xC4 does not.
    if (frame[0] >> 4 != 0xD) {
      fault.badFrame = i;
      break;
    }
  }
  return fault;
}
