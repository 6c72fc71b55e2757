#include "gsm_wav_input.h"

#include <algorithm>

#include "stream_io.h"
#include "wav_reader.h"
#include "wav_writer.h"

int GsmWavFrames::Read(Value* values) {
  constexpr std::uint32_t kBlocks = kBlockFrames / kGsmWavBlockSamples;
  const std::uint32_t wanted = std::min(kBlocks, (unread_ + kGsmWavBlockSamples - 1) / kGsmWavBlockSamples);
  if (wanted == 0 || failure_ != convOk) return 0;
  std::uint8_t codes[kBlocks * kGsmWavBlockBytes];
  std::int16_t samples[kBlocks * kGsmWavBlockSamples];
  const std::size_t got = std::fread(codes, 1, wanted * kGsmWavBlockBytes, input_) / kGsmWavBlockBytes;
  // Block by block, so that the samples before a block that is no GSM's still go out.
  std::size_t decoded = 0;
  while (decoded < got &&
         decoder_.Decode(codes + decoded * kGsmWavBlockBytes, 1, samples + decoded * kGsmWavBlockSamples))
    ++decoded;
  if (decoded < got)
    failure_ = convDamaged;
  else if (got < wanted)
    failure_ = convReadError;
  // The silence that pads the last block is none of the file's samples.
  const auto made =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(decoded * kGsmWavBlockSamples, unread_));
  std::copy(samples, samples + made, values);
  unread_ -= made;
  return static_cast<int>(made);
}

ConvResult GsmWavInput::Open() {
  source_.reset();
  if (!engine_io::Seek(input_, 0, SEEK_SET)) return convReadError;
  GsmWavLayout layout;
  if (ConvResult r = ReadGsmWavHeader(input_, layout); r != convOk) return r;
  std::uint64_t count = std::uint64_t{layout.dataSize} / kGsmWavBlockBytes * kGsmWavBlockSamples;
  if (layout.samples < count) count = layout.samples;
  // No more than the WAV file it reads back into holds.
  if (count > kMaxWavSamples) return convTooLarge;
  if (count == 0) return convDamaged;
  frames_ = static_cast<std::uint32_t>(count);
  source_.emplace(input_, frames_);
  return convOk;
}
