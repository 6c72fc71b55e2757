#include "wav_frames.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "channel_mix.h"
#include "vector_clones.h"

namespace {

// A channel's sample from its bytes in the frame: 8 bits or fewer are one
// unsigned byte, wider samples their two lowest-order bytes, and bytes beyond
// the frame count as zero, as they would in a frame buffer of its own.
template <unsigned BlockAlign, bool Wide>
std::int32_t ChannelSample(const std::uint8_t* frame, unsigned offset) {
  if constexpr (!Wide) {
    return SampleLevel(frame[offset]);
  } else {
    unsigned high = offset + 1 < BlockAlign ? frame[offset + 1] : 0;
    return SampleLevel(static_cast<std::int16_t>(frame[offset] | high << 8));
  }
}

// A frame's value as a double for the filter and the interpolator, or as a
// sample for the 8000 Hz path, where saturation is all that is left to do.
template <class Value>
Value FrameValue(std::int32_t value) {
  if constexpr (std::is_same_v<Value, std::int16_t>) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
  } else {
    return static_cast<Value>(value);
  }
}

// Only the sum of two channels can leave 16 bits, and only a sample keeps
// it from its value: then the frame is counted.
template <class Value, bool Stereo>
int Saturated(std::int32_t value) {
  if constexpr (std::is_same_v<Value, std::int16_t> && Stereo)
    return (value > INT16_MAX) | (value < INT16_MIN);
  else
    return 0;
}

// A frame of two channels holds them in its two halves; the reader takes a
// frame of any other count as one channel, its first.
template <unsigned BlockAlign, bool Stereo, bool Wide, class Value>
VECTOR_CLONES
int DecodeBlock(const std::int16_t* words, int frames, Value* values) {
  constexpr int kChannels = Stereo ? 2 : 1;
  int saturated = 0;
  if constexpr (Wide && BlockAlign == 2 * kChannels && std::endian::native == std::endian::little) {
    for (int i = 0; i < frames; ++i) {
      const std::int16_t* frame = words + kChannels * i;
      const std::int32_t value =
          MixChannels<std::int32_t>(kChannels, [frame](int c) { return SampleLevel(frame[c]); });
      saturated += Saturated<Value, Stereo>(value);
      values[i] = FrameValue<Value>(value);
    }
  } else {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words);
    for (int i = 0; i < frames; ++i, bytes += BlockAlign) {
      const std::int32_t value = MixChannels<std::int32_t>(
          kChannels, [bytes](int c) { return ChannelSample<BlockAlign, Wide>(bytes, c * (BlockAlign / 2)); });
      saturated += Saturated<Value, Stereo>(value);
      values[i] = FrameValue<Value>(value);
    }
  }
  return saturated;
}

template <class Value>
using DecodeFn = int (*)(const std::int16_t* words, int frames, Value* values);

template <unsigned BlockAlign, class Value>
DecodeFn<Value> ChooseDecoder(bool stereo, bool wide) {
  if (stereo) return wide ? DecodeBlock<BlockAlign, true, true, Value> : DecodeBlock<BlockAlign, true, false, Value>;
  return wide ? DecodeBlock<BlockAlign, false, true, Value> : DecodeBlock<BlockAlign, false, false, Value>;
}

template <class Value>
DecodeFn<Value> ChooseDecoder(const WavFormat& format) {
  bool stereo = format.channels == 2;
  bool wide = format.bitsPerSample > 8;
  switch (format.blockAlign) {
    case 1: return ChooseDecoder<1, Value>(stereo, wide);
    case 2: return ChooseDecoder<2, Value>(stereo, wide);
    default: return ChooseDecoder<4, Value>(stereo, wide);
  }
}

}  // namespace

template <class Value>
WavFrameSource<Value>::WavFrameSource(std::FILE* input, const WavFormat& format, std::uint32_t frameCount)
    : input_(input), blockAlign_(format.blockAlign), unread_(frameCount), decode_(ChooseDecoder<Value>(format)) {}

template <class Value>
int WavFrameSource<Value>::Read(Value* values) {
  if (failure_ != convOk || unread_ == 0) return 0;
  std::size_t wanted = std::min<std::uint32_t>(unread_, kBlockFrames) * blockAlign_;
  std::size_t got = std::fread(words_, 1, wanted, input_);
  int frames = static_cast<int>(got / blockAlign_);
  unread_ -= frames;
  // The frames before a short read still count; the failure shows at the next read.
  if (got < wanted) failure_ = std::ferror(input_) ? convReadError : convDamaged;
  clipped_ += decode_(words_, frames, values);
  return frames;
}

template class WavFrameSource<double>;
template class WavFrameSource<std::int16_t>;
