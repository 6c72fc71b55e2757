#include "decoder_source.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio_decoder.h"

using namespace decode_failure;

namespace {

constexpr std::uint64_t kMaxFrames = std::numeric_limits<std::uint32_t>::max();

// How much shorter than its stated length a stream may end without being cut
// short: an MP3's encoder delay and padding come to a quarter second at most.
constexpr double kCutShortSeconds = 0.5;

// Frames in `seconds` at `rate`, as far as the counts reach; 0 for an unknown length.
std::uint64_t FramesIn(double seconds, std::uint32_t rate) {
  if (seconds <= 0) return 0;
  return static_cast<std::uint64_t>(std::min(std::round(seconds * rate), static_cast<double>(kMaxFrames)));
}

}  // namespace

DecoderSource::DecoderSource(std::FILE* file) : decoder_(std::make_unique<AudioDecoder>(file)) {
  if (decoder_->Failure()) {
    Fail(decoder_->Failure());
    return;
  }
  if (!NextFrame()) {
    if (!failure_) Fail(NoSound(decoder_->CodecName()));
    return;
  }
  opened_ = true;
  rate_ = static_cast<std::uint32_t>(frame_->sample_rate);
  channels_ = frame_->ch_layout.nb_channels;
  estimate_ = FramesIn(decoder_->Duration(), rate_);
  firstBlock_.resize(kBlockFrames);
  firstBlock_.resize(static_cast<std::size_t>(Fill(firstBlock_.data())));
}

DecoderSource::~DecoderSource() = default;
DecoderSource::DecoderSource(DecoderSource&&) noexcept = default;
DecoderSource& DecoderSource::operator=(DecoderSource&&) noexcept = default;

int DecoderSource::Read(double* values) {
  int count = 0;
  if (!firstBlock_.empty()) {
    count = static_cast<int>(firstBlock_.size());
    std::copy(firstBlock_.begin(), firstBlock_.end(), values);
    firstBlock_ = {};
  } else if (opened_) {
    count = Fill(values);
  }
  read_ += static_cast<std::uint64_t>(count);
  return count;
}

std::uint32_t DecoderSource::Unread() const { return FrameCount() - static_cast<std::uint32_t>(read_); }

std::uint32_t DecoderSource::FrameCount() const {
  return static_cast<std::uint32_t>(ended_ ? decoded_ : std::max(estimate_, decoded_));
}

// Mixes decoded frames into `values` until the block is full or the stream stops.
int DecoderSource::Fill(double* values) {
  int filled = 0;
  while (filled < kBlockFrames && ((frame_ && used_ < frame_->nb_samples) || NextFrame())) {
    const int count = std::min(kBlockFrames - filled, frame_->nb_samples - used_);
    mix_(*frame_, used_, count, values + filled);
    used_ += count;
    filled += count;
  }
  return filled;
}

// Takes the decoder's next frame; false at the end of the stream or on a failure.
bool DecoderSource::NextFrame() {
  frame_ = nullptr;
  used_ = 0;
  if (failure_ || ended_) return false;
  const AVFrame* frame = decoder_->Next();
  if (!frame) {
    if (decoder_->Failure()) {
      Fail(decoder_->Failure());
    } else {
      Finish();
    }
    return false;
  }
  if (DecodeFailure failure = Check(*frame)) {
    Fail(std::move(failure));
    return false;
  }
  frame_ = frame;
  mix_ = MixerFor(frame->format);
  decoded_ += static_cast<std::uint64_t>(frame->nb_samples);
  return true;
}

// What the rest of the chain needs of every frame.
DecodeFailure DecoderSource::Check(const AVFrame& frame) const {
  const int channels = frame.ch_layout.nb_channels;
  if (channels < 1 || channels > kMaxChannels) return ChannelCount(channels, kMaxChannels);
  if (rate_ != 0 && frame.sample_rate != static_cast<int>(rate_)) {
    return RateChange(static_cast<int>(rate_), frame.sample_rate, static_cast<double>(decoded_) / rate_);
  }
  if (frame.sample_rate < kMinRate || frame.sample_rate > kMaxRate) {
    return SampleRate(frame.sample_rate, kMinRate, kMaxRate);
  }
  if (!MixerFor(frame.format)) {
    const char* name = av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame.format));
    return SampleLayout(name ? name : "an unknown sample format");
  }
  if (decoded_ + static_cast<std::uint64_t>(std::max(frame.nb_samples, 0)) > kMaxFrames) return TooLong();
  return {};
}

// The stream has ended: its count is exact, and it may prove the file cut short.
void DecoderSource::Finish() {
  ended_ = true;
  if (rate_ == 0) return;
  const double seconds = static_cast<double>(decoded_) / rate_;
  const double stated = decoder_->StatedDuration();
  if (stated > 0 && seconds < stated - kCutShortSeconds) {
    Fail(CutShort(decoder_->CodecName(), seconds, stated));
  }
}

void DecoderSource::Fail(DecodeFailure failure) {
  if (!failure_) failure_ = std::move(failure);
}
