/*
 * Turns the codes of a companded WAV file into linear samples, block by block, once Open has
 * checked the header and set up the source.
 */
#include "g711_wav_input.h"

#include <algorithm>

#include "alaw.h"
#include "stream_io.h"
#include "ulaw.h"
#include "wav_reader.h"
#include "wav_writer.h"

int G711WavFrames::Read(Value* values) {
  const std::uint32_t wanted = std::min<std::uint32_t>(kBlockFrames, unread_);
  if (wanted == 0 || failure_ != convOk) return 0;
  std::uint8_t codes[kBlockFrames];
  std::int16_t samples[kBlockFrames];
  const std::size_t got = std::fread(codes, 1, wanted, input_);
  // Codes that did arrive are still expanded and returned; later calls give 0, and Result tells
  // this from a normal end.
  if (got < wanted) failure_ = convReadError;
  if (uLaw_)
    ULawExpandBlock(codes, got, samples);
  else
    ALawExpandBlock(codes, got, samples);
  // Widened to double, the values keep the 16-bit scale.
  std::copy(samples, samples + got, values);
  unread_ -= static_cast<std::uint32_t>(got);
  return static_cast<int>(got);
}

ConvResult G711WavInput::Open() {
  // Emptied first, so a failed Open leaves no source behind and Source must not be called.
  source_.reset();
  if (!engine_io::Seek(input_, 0, SEEK_SET)) return convReadError;
  G711WavLayout layout;
  if (ConvResult r = ReadG711WavHeader(input_, layout); r != convOk) return r;
  const std::uint32_t count = std::min(layout.dataSize, layout.samples);
  // No more than the WAV file it reads back into holds.
  if (count > kMaxWavSamples) return convTooLarge;
  if (count == 0) return convDamaged;
  rate_ = layout.rate;
  frames_ = count;
  source_.emplace(input_, frames_, layout.uLaw);
  return convOk;
}
