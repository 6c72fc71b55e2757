#include "encoded_file_sink.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "ffmpeg_process.h"
#include "formats.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

namespace {

// How each format is made. The rates suit what the devices hold: speech at
// 8000 Hz, already through a telephone codec (A-law is 64 kbit/s, the ADPCM
// 32 kbit/s). About 24 to 32 kbit/s keeps 100 Hz to 3.4 kHz level and adds
// little noise of its own; lower rates cut the top of the band or blur it.
struct FormatSettings {
  Format format;
  const char* muxer;        // libavformat's short name
  const char* encoder;      // libavcodec's encoder name
  std::int64_t bitRate;     // 0 leaves the rate to the encoder's quality setting
  const char* pipeOptions;  // the muxer's, when the output cannot seek
};

constexpr FormatSettings kEncoders[] = {
    {Format::Mp3, "mp3", "libmp3lame", 32000, ""},  // constant rate
    {Format::Flac, "flac", "flac", 0, ""},
    // libvorbis's quality 3, oggenc's default: about 24 kbit/s here.
    {Format::Ogg, "ogg", "libvorbis", 0, ""},
    {Format::Opus, "opus", "libopus", 24000, ""},
    // ipod is the MP4 muxer that marks the file as M4A. MP4 keeps its index at
    // the end, pointing back into the file: a pipe gets a fragmented file,
    // its index in pieces along the way, 10 s of sound to a piece.
    {Format::M4a, "ipod", "aac", 32000, "movflags=+empty_moov+default_base_moof:frag_duration=10000000"},
};

const FormatSettings& SettingsOf(Format format) {
  return *std::find_if(std::begin(kEncoders), std::end(kEncoders),
                       [format](const FormatSettings& s) { return s.format == format; });
}

// Encoders take 16-bit samples where they can, so lossless formats stay exact.
constexpr AVSampleFormat kPreferred[] = {AV_SAMPLE_FMT_S16,  AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S32,
                                         AV_SAMPLE_FMT_S32P, AV_SAMPLE_FMT_FLT,  AV_SAMPLE_FMT_FLTP};

AVSampleFormat SampleFormatFor(const AVCodec* codec) {
  for (AVSampleFormat wanted : kPreferred) {
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == wanted) return wanted;
    }
  }
  return AV_SAMPLE_FMT_NONE;
}

// Mono: the planar and packed forms lay the samples out alike.
void Store(AVFrame& frame, int at, const std::int16_t* samples, int count) {
  switch (frame.format) {
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P:
      std::memcpy(reinterpret_cast<std::int16_t*>(frame.data[0]) + at, samples, sizeof *samples * count);
      break;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P: {
      auto* out = reinterpret_cast<std::int32_t*>(frame.data[0]) + at;
      for (int i = 0; i < count; ++i) out[i] = samples[i] * 65536;
      break;
    }
    default: {
      auto* out = reinterpret_cast<float*>(frame.data[0]) + at;
      for (int i = 0; i < count; ++i) out[i] = samples[i] * (1.0f / 32768);
      break;
    }
  }
}

// Encoders that take frames of any size get this many samples a frame.
constexpr int kOwnFrameSize = 4096;

struct Dictionary {
  AVDictionary* entries = nullptr;
  explicit Dictionary(const char* text) { av_dict_parse_string(&entries, text, "=", ":", 0); }
  ~Dictionary() { av_dict_free(&entries); }
};

}  // namespace

bool Encodes(Format format) {
  return std::any_of(std::begin(kEncoders), std::end(kEncoders),
                     [format](const FormatSettings& s) { return s.format == format; });
}

void EncodedFileSink::Free::operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
void EncodedFileSink::Free::operator()(AVFormatContext* p) const { avformat_free_context(p); }
void EncodedFileSink::Free::operator()(AVFrame* p) const { av_frame_free(&p); }
void EncodedFileSink::Free::operator()(AVPacket* p) const { av_packet_free(&p); }

EncodedFileSink::EncodedFileSink(std::FILE* output, Format format) : avio_(output) {
  SetUpFfmpeg();
  Open(format);
}

EncodedFileSink::~EncodedFileSink() = default;

void EncodedFileSink::Open(Format format) {
  const FormatSettings& settings = SettingsOf(format);
  if (!avio_.get()) return Fail(EncoderStep::SettingUpOutput, AVERROR(ENOMEM));
  OpenMuxer(settings.muxer, Info(settings.format).extension);
  if (!Failed()) OpenEncoder(settings.encoder, settings.bitRate);
  if (!Failed()) StartFile(avio_.Seekable() ? "" : settings.pipeOptions);
  if (!Failed()) MakeFrame();
}

void EncodedFileSink::OpenMuxer(const char* muxer, std::string_view extension) {
  AVFormatContext* context = nullptr;
  // The name is never opened; the M4A muxer checks its extension.
  const std::string nominalName = "output." + std::string(extension);
  int error = avformat_alloc_output_context2(&context, nullptr, muxer, nominalName.c_str());
  muxer_.reset(context);
  if (error < 0) return Fail(EncoderStep::SettingUpContainer, error);
  muxer_->pb = avio_.get();
}

void EncodedFileSink::OpenEncoder(const char* encoder, std::int64_t bitRate) {
  encoderName_ = encoder;
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) return Fail(EncoderStep::FindingEncoder, AVERROR_ENCODER_NOT_FOUND);
  encoder_.reset(avcodec_alloc_context3(codec));
  if (!encoder_) return Fail(EncoderStep::SettingUpEncoder, AVERROR(ENOMEM));
  AVCodecContext& enc = *encoder_;
  enc.sample_fmt = SampleFormatFor(codec);
  if (enc.sample_fmt == AV_SAMPLE_FMT_NONE) return Fail(EncoderStep::SettingUpEncoder, AVERROR(ENOSYS));
  enc.sample_rate = kDeviceRate;
  av_channel_layout_default(&enc.ch_layout, 1);
  enc.time_base = AVRational{1, kDeviceRate};
  if (bitRate) enc.bit_rate = bitRate;
  if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) enc.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int error = avcodec_open2(&enc, codec, nullptr); error < 0)
    return Fail(EncoderStep::OpeningEncoder, error);
  const bool anySize = enc.frame_size == 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
  frameSize_ = anySize ? kOwnFrameSize : enc.frame_size;
}

void EncodedFileSink::StartFile(const char* muxerOptions) {
  AVStream* stream = avformat_new_stream(muxer_.get(), nullptr);
  if (!stream) return Fail(EncoderStep::SettingUpContainer, AVERROR(ENOMEM));
  stream->time_base = encoder_->time_base;
  if (int error = avcodec_parameters_from_context(stream->codecpar, encoder_.get()); error < 0) {
    return Fail(EncoderStep::SettingUpContainer, error);
  }
  Dictionary options(muxerOptions);
  if (int error = avformat_write_header(muxer_.get(), &options.entries); error < 0) {
    return Fail(EncoderStep::WritingHeader, error);
  }
}

void EncodedFileSink::MakeFrame() {
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!frame_ || !packet_) return Fail(EncoderStep::SettingUpEncoder, AVERROR(ENOMEM));
  frame_->format = encoder_->sample_fmt;
  frame_->sample_rate = encoder_->sample_rate;
  frame_->nb_samples = frameSize_;
  int error = av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout);
  if (error >= 0) error = av_frame_get_buffer(frame_.get(), 0);
  if (error < 0) Fail(EncoderStep::SettingUpEncoder, error);
}

void EncodedFileSink::operator()(const std::int16_t* samples, int count) {
  while (count > 0 && !Failed()) {
    // The encoder may still hold the last frame sent.
    if (filled_ == 0) {
      if (int error = av_frame_make_writable(frame_.get()); error < 0)
        return Fail(EncoderStep::Encoding, error);
    }
    int taken = std::min(count, frameSize_ - filled_);
    Store(*frame_, filled_, samples, taken);
    filled_ += taken;
    samples += taken;
    count -= taken;
    if (filled_ == frameSize_) SendFrame();
  }
}

const MediaFailure& EncodedFileSink::Finish() {
  if (!Failed() && filled_ > 0) SendFrame();
  if (!Failed()) Send(nullptr);  // drains the encoder's delay
  if (!Failed()) {
    if (int error = av_write_trailer(muxer_.get()); error < 0) Fail(EncoderStep::CompletingFile, error);
  }
  if (!avio_.Flush()) Fail(EncoderStep::Writing, AVERROR(EIO));
  return result_;
}

void EncodedFileSink::SendFrame() {
  frame_->nb_samples = filled_;
  frame_->pts = sent_;
  sent_ += filled_;
  filled_ = 0;
  Send(frame_.get());
}

// One frame in, and every packet the encoder has ready out to the muxer.
void EncodedFileSink::Send(const AVFrame* frame) {
  if (int error = avcodec_send_frame(encoder_.get(), frame); error < 0)
    return Fail(EncoderStep::Encoding, error);
  AVStream* stream = muxer_->streams[0];
  for (;;) {
    int error = avcodec_receive_packet(encoder_.get(), packet_.get());
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return;
    if (error < 0) return Fail(EncoderStep::Encoding, error);
    av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    if ((error = av_interleaved_write_frame(muxer_.get(), packet_.get())) < 0)
      return Fail(EncoderStep::Writing, error);
  }
}

// Every failure becomes its sentence here, for the caller to put after the
// file's name; a failed write to the file needs none, the caller having its
// own words for that. Only the first failure counts.
void EncodedFileSink::Fail(EncoderStep step, int error) {
  if (Failed()) return;
  result_.code = convWriteError;
  if (avio_.WriteFailed()) return;
  result_.reason = MediaReason::EncoderFailed;
  result_.numbers[0] = static_cast<int>(step);
  result_.name = encoderName_;
  result_.detail = FfmpegErrorText(error);
}
