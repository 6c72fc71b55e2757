/*
 * Turns a run of decoded frames into one double each, through a template instantiated per sample
 * type and layout. The caller looks up the instance for its format once and then calls it by
 * pointer, so no format is tested inside the sample loop.
 */
#include "frame_mix.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <cstddef>
#include <cstdint>

#include "channel_mix.h"

namespace {

// The level of every sample of one frame, by channel; interleaved samples
// stand one after the other, planar ones each in their channel's plane.
template <class Sample, bool Planar>
void Mix(const AVFrame& frame, int first, int count, double* values) {
  const int channels = frame.ch_layout.nb_channels;
  // extended_data reaches every plane; data stops at eight, too few for planar sound with more
  // channels.
  const auto* const* planes = reinterpret_cast<const Sample* const*>(frame.extended_data);
  for (int i = 0; i < count; ++i) {
    const std::ptrdiff_t at = first + i;
    values[i] = MixChannels<double>(channels, [&](int c) -> double {
      // With two channels, frame 3's channel 1 is element 7 (3 * 2 + 1) of plane 0 when
      // interleaved, element 3 of plane 1 when planar.
      return SampleLevel(Planar ? planes[c][at] : planes[0][at * channels + c]);
    });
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
