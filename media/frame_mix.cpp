#include "frame_mix.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <cstdint>

namespace {

constexpr double kFloatLimit = 2147483648.0;  // 65536 times full scale

double Bounded(double value) {
  if (value != value) return 0.0;  // NaN
  return value < -kFloatLimit ? -kFloatLimit : value > kFloatLimit ? kFloatLimit : value;
}

// One sample on the 16-bit scale.
double Level(std::uint8_t v) { return (v - 128) * 256; }
double Level(std::int16_t v) { return v; }
double Level(std::int32_t v) { return v / 65536.0; }
double Level(std::int64_t v) { return static_cast<double>(v) / 281474976710656.0; }
double Level(float v) { return Bounded(static_cast<double>(v) * 32768.0); }
double Level(double v) { return Bounded(v * 32768.0); }

// Where one channel's samples of the frame start, and the step between them.
template <class Sample, bool Planar>
struct Channel {
  const Sample* at;
  int step;

  Channel(const AVFrame& frame, int channel, int first) {
    const int channels = frame.ch_layout.nb_channels;
    const auto* data = reinterpret_cast<const Sample*>(frame.extended_data[Planar ? channel : 0]);
    at = Planar ? data + first : data + static_cast<std::ptrdiff_t>(first) * channels + channel;
    step = Planar ? 1 : channels;
  }
  double operator[](int i) const { return Level(at[static_cast<std::ptrdiff_t>(i) * step]); }
};

template <class Sample, bool Planar>
void Mix(const AVFrame& frame, int first, int count, double* values) {
  using In = Channel<Sample, Planar>;
  const int channels = frame.ch_layout.nb_channels;
  const In left(frame, 0, first);
  if (channels == 1) {
    for (int i = 0; i < count; ++i) values[i] = left[i];
  } else if (channels == 2) {
    const In right(frame, 1, first);
    for (int i = 0; i < count; ++i) values[i] = left[i] + right[i];
  } else {
    // Channel by channel, each sum still taken in channel order.
    for (int i = 0; i < count; ++i) values[i] = left[i];
    for (int c = 1; c < channels; ++c) {
      const In next(frame, c, first);
      for (int i = 0; i < count; ++i) values[i] += next[i];
    }
    for (int i = 0; i < count; ++i) values[i] = values[i] * 2.0 / channels;
  }
}

}  // namespace

FrameMixer MixerFor(int sampleFormat) {
  struct Kind {
    AVSampleFormat format;
    FrameMixer mix;
  };
  static constexpr Kind kKinds[] = {
      {AV_SAMPLE_FMT_U8, Mix<std::uint8_t, false>},  {AV_SAMPLE_FMT_U8P, Mix<std::uint8_t, true>},
      {AV_SAMPLE_FMT_S16, Mix<std::int16_t, false>}, {AV_SAMPLE_FMT_S16P, Mix<std::int16_t, true>},
      {AV_SAMPLE_FMT_S32, Mix<std::int32_t, false>}, {AV_SAMPLE_FMT_S32P, Mix<std::int32_t, true>},
      {AV_SAMPLE_FMT_S64, Mix<std::int64_t, false>}, {AV_SAMPLE_FMT_S64P, Mix<std::int64_t, true>},
      {AV_SAMPLE_FMT_FLT, Mix<float, false>},        {AV_SAMPLE_FMT_FLTP, Mix<float, true>},
      {AV_SAMPLE_FMT_DBL, Mix<double, false>},       {AV_SAMPLE_FMT_DBLP, Mix<double, true>},
  };
  for (const Kind& kind : kKinds) {
    if (kind.format == sampleFormat) return kind.mix;
  }
  return nullptr;
}
