#include "gsm_codec.h"

#include <algorithm>
#include <new>

#include <gsm.h>

GsmState::GsmState(bool wav49) : state_(gsm_create()) {
  // Only an allocation fails, and then nothing else works either.
  if (!state_) throw std::bad_alloc();
  int on = wav49 ? 1 : 0;
  gsm_option(state_.get(), GSM_OPT_WAV49, &on);
}

void GsmState::Destroy::operator()(struct gsm_state* state) const { gsm_destroy(state); }

bool GsmDecoder::Decode(const std::uint8_t* codes, std::size_t units, std::int16_t* out) {
  // libgsm takes its input through non-const pointers and only reads it.
  auto* bytes = const_cast<gsm_byte*>(codes);
  for (std::size_t i = 0; i < units; ++i, bytes += UnitBytes(), out += UnitSamples()) {
    if (gsm_decode(state_.get(), bytes, out) != 0) return false;
    // The pair's 33rd byte is both frames': libgsm keeps the second's half of it.
    if (wav49_ && gsm_decode(state_.get(), bytes + kGsmFrameBytes, out + kGsmFrameSamples) != 0) return false;
  }
  return true;
}

std::size_t GsmStreamEncoder::EncodeUnit(std::uint8_t* out) {
  gsm_encode(state_.get(), pending_, out);
  // WAV49's first frame is 32 bytes and a half: the second begins in its last byte.
  if (wav49_) gsm_encode(state_.get(), pending_ + kGsmFrameSamples, out + kGsmFrameBytes - 1);
  filled_ = 0;
  return wav49_ ? kGsmWavBlockBytes : kGsmFrameBytes;
}

std::size_t GsmStreamEncoder::operator()(const std::int16_t* samples, int count, std::uint8_t* out) {
  const int unit = wav49_ ? kGsmWavBlockSamples : kGsmFrameSamples;
  std::size_t made = 0;
  for (int i = 0; i < count;) {
    const int taken = std::min(unit - filled_, count - i);
    std::copy(samples + i, samples + i + taken, pending_ + filled_);
    filled_ += taken;
    i += taken;
    if (filled_ == unit) made += EncodeUnit(out + made);
  }
  return made;
}

std::size_t GsmStreamEncoder::Flush(std::uint8_t* out) {
  if (filled_ == 0) return 0;
  std::fill(pending_ + filled_, pending_ + kGsmWavBlockSamples, std::int16_t{0});
  return EncodeUnit(out);
}
