#include "audio_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ffmpeg_process.h"

using namespace decode_failure;

namespace {

// What a hostile file can make FFmpeg read and hold before the first frame,
// in any one frame, and at once.
constexpr int kProbeBytes = 1 << 20;
constexpr std::int64_t kAnalyzeBytes = 5'000'000;
constexpr int kMaxStreams = 100;
constexpr std::int64_t kMaxFrameSamples = 1 << 22;  // over all channels

// Only audio decoders ever open, even while streams are probed: a video
// track is never decoded, however large its frames claim to be.
const char* AudioDecoderNames() {
  static const std::string names = [] {
    std::string list;
    void* at = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&at)) {
      if (codec->type != AVMEDIA_TYPE_AUDIO || !av_codec_is_decoder(codec)) continue;
      if (!list.empty()) list += ',';
      list += codec->name;
    }
    return list;
  }();
  return names.c_str();
}

// A file is read alone: a playlist's entries or a reference to another file
// are not followed.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

void Limit(AVFormatContext& format) {
  format.probesize = kAnalyzeBytes;
  format.max_analyze_duration = 5 * AV_TIME_BASE;
  format.max_streams = kMaxStreams;
  format.codec_whitelist = av_strdup(AudioDecoderNames());
  format.io_open = RefuseNestedOpen;
}

// "MP3" of "MP3 (MPEG audio layer 3)": the name users know, without its gloss.
std::string ShortName(const char* longName, const char* name) {
  std::string text = longName ? longName : name ? name : "";
  return text.substr(0, text.find(" ("));
}

std::string NameOfCodec(AVCodecID id) {
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
  return descriptor ? ShortName(descriptor->long_name, descriptor->name) : std::string();
}

// In seconds; negative when unknown.
double Seconds(std::int64_t duration, AVRational unit) {
  return duration != AV_NOPTS_VALUE && duration > 0 ? static_cast<double>(duration) * av_q2d(unit) : -1;
}

// The lengths the header states, read before FFmpeg estimates any.
std::vector<double> HeaderDurations(const AVFormatContext& format) {
  std::vector<double> seconds;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    seconds.push_back(Seconds(format.streams[i]->duration, format.streams[i]->time_base));
  }
  return seconds;
}

// The stream's length, or else the whole file's.
double StreamDuration(const AVFormatContext& format, const AVStream& stream) {
  const double seconds = Seconds(stream.duration, stream.time_base);
  return seconds > 0 ? seconds : Seconds(format.duration, AV_TIME_BASE_Q);
}

// AAC in MP4. Its encoder pads the last frame to 1024 samples; the file says
// where the sound stops, and FFmpeg skips the priming at the start by itself
// but hands on the padded last frame whole. Elsewhere FFmpeg cuts the padding
// itself, as it does by MP3's LAME header, or the file does not say.
bool PadsItsEnd(const AVFormatContext& format, const AVStream& stream) {
  return std::strcmp(format.iformat->name, "mov,mp4,m4a,3gp,3g2,mj2") == 0 &&
         stream.codecpar->codec_id == AV_CODEC_ID_AAC;
}

// The edit list's end, or else the track's length: FFmpeg's demuxer makes it
// the stream's duration, on a timeline from 0.
std::int64_t SoundEnd(const AVStream& stream) {
  return stream.duration > 0 && stream.duration != AV_NOPTS_VALUE ? stream.duration : INT64_MAX;
}

// The samples encoded, as iTunes's gapless data counts them after the
// priming ("00000000 PRIMING PADDING COUNT ..." in hex). FFmpeg skips that
// priming where it is below 16384; the count holds only at the rate AAC-LC
// decodes, not where SBR doubles it.
std::int64_t EncodedSamples(const AVFormatContext& format, const AVStream& stream) {
  const AVDictionaryEntry* gapless = av_dict_get(format.metadata, "iTunSMPB", nullptr, AV_DICT_MATCH_CASE);
  unsigned priming = 0;
  std::uint64_t count = 0;
  if (!gapless || stream.codecpar->profile != FF_PROFILE_AAC_LOW ||
      std::sscanf(gapless->value, "%*x %x %*x %" SCNx64, &priming, &count) != 2 || priming >= 16384 ||
      count == 0 || count > INT64_MAX) {
    return INT64_MAX;
  }
  return static_cast<std::int64_t>(count);
}

}  // namespace

void AudioDecoder::Free::operator()(AVFormatContext* p) const { avformat_close_input(&p); }
void AudioDecoder::Free::operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
void AudioDecoder::Free::operator()(AVPacket* p) const { av_packet_free(&p); }
void AudioDecoder::Free::operator()(AVFrame* p) const { av_frame_free(&p); }

AudioDecoder::AudioDecoder(std::FILE* file) : avio_(file) {
  SetUpFfmpeg();
  failure_ = UnlessReadFailed(Open());
}

AudioDecoder::~AudioDecoder() = default;

DecodeFailure AudioDecoder::Open() {
  if (DecodeFailure failure = OpenContainer()) return failure;
  const std::vector<double> stated = HeaderDurations(*format_);
  if (DecodeFailure failure = FindStreams()) return failure;
  if (DecodeFailure failure = OpenStream()) return failure;
  if (static_cast<std::size_t>(stream_) < stated.size()) statedDuration_ = stated[stream_];
  const AVStream& stream = *format_->streams[stream_];
  duration_ = StreamDuration(*format_, stream);
  if (PadsItsEnd(*format_, stream)) {
    soundEnd_ = SoundEnd(stream);
    samplesLeft_ = EncodedSamples(*format_, stream);
  }
  return {};
}

DecodeFailure AudioDecoder::OpenContainer() {
  if (!avio_.get()) return ReadFailed(ENOMEM);
  if (avio_.Size() == 0) return EmptyFile();
  const AVInputFormat* input = nullptr;
  const int score = av_probe_input_buffer2(avio_.get(), &input, nullptr, nullptr, 0, kProbeBytes);
  if (score < 0) return NotMedia();
  formatName_ = ShortName(input->long_name, input->name);

  AVFormatContext* format = avformat_alloc_context();
  if (!format) return ReadFailed(ENOMEM);
  format->pb = avio_.get();
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  Limit(*format);
  // On failure FFmpeg frees the context itself.
  if (int error = avformat_open_input(&format, nullptr, input, nullptr); error < 0) {
    // A guess from a few bytes that look alike, such as random data taken for MP3, is no header.
    return score > AVPROBE_SCORE_RETRY ? DamagedHeader(formatName_, error) : NotMedia();
  }
  format_.reset(format);
  return {};
}

DecodeFailure AudioDecoder::FindStreams() {
  // Streams whose parameters stay unknown are no reason to give up, as long as there are streams.
  const int error = avformat_find_stream_info(format_.get(), nullptr);
  if (error < 0 && format_->nb_streams == 0) return DamagedHeader(formatName_, error);
  return {};
}

// The best audio stream, the only one the demuxer still hands out.
DecodeFailure AudioDecoder::OpenStream() {
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream_ == AVERROR_DECODER_NOT_FOUND) {
    const int undecodable = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return NoDecoder(NameOfCodec(format_->streams[undecodable]->codecpar->codec_id));
  }
  if (stream_ < 0) return NoAudioStream();
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
  }
  return OpenDecoder(*decoder, *format_->streams[stream_]);
}

DecodeFailure AudioDecoder::OpenDecoder(const AVCodec& decoder, const AVStream& stream) {
  codecName_ = NameOfCodec(decoder.id);
  codec_.reset(avcodec_alloc_context3(&decoder));
  packet_.reset(av_packet_alloc());
  frame_.reset(av_frame_alloc());
  if (!codec_ || !packet_ || !frame_) return ReadFailed(ENOMEM);
  if (int error = avcodec_parameters_to_context(codec_.get(), stream.codecpar); error < 0) {
    return DecoderRefused(codecName_, error);
  }
  codec_->pkt_timebase = stream.time_base;
  codec_->thread_count = 1;
  codec_->max_samples = kMaxFrameSamples;
  if (int error = avcodec_open2(codec_.get(), &decoder, nullptr); error < 0) {
    return DecoderRefused(codecName_, error);
  }
  return {};
}

const AVFrame* AudioDecoder::Next() {
  while (!failure_ && !ended_) {
    const int error = avcodec_receive_frame(codec_.get(), frame_.get());
    if (error >= 0) {
      if (!TrimPadding(*frame_)) continue;
      if (frame_->sample_rate > 0) {
        decodedSeconds_ += static_cast<double>(frame_->nb_samples) / frame_->sample_rate;
      }
      return frame_.get();
    }
    if (error == AVERROR_EOF) {
      ended_ = true;
      // Where reading failed, FFmpeg only saw the file end early.
      failure_ = UnlessReadFailed({});
    } else if (error == AVERROR(EAGAIN)) {
      Feed();
    } else {
      Stop(DamagedData(codecName_, decodedSeconds_, error));
    }
  }
  return nullptr;
}

// Hands the decoder the stream's next packet, or at the end of the file the
// signal to give up the frames it still holds.
void AudioDecoder::Feed() {
  if (draining_) {  // a decoder that asks for more after the end gets no more
    ended_ = true;
    return;
  }
  for (;;) {
    int error = av_read_frame(format_.get(), packet_.get());
    if (error == AVERROR_EOF) {
      draining_ = true;
      error = avcodec_send_packet(codec_.get(), nullptr);
    } else if (error < 0) {
      return Stop(DamagedData(formatName_, decodedSeconds_, error));
    } else if (packet_->stream_index != stream_) {
      av_packet_unref(packet_.get());
      continue;
    } else {
      error = avcodec_send_packet(codec_.get(), packet_.get());
      av_packet_unref(packet_.get());
    }
    if (error < 0) Stop(DamagedData(codecName_, decodedSeconds_, error));
    return;
  }
}

// Cuts a frame at the end of the sound; false when nothing of it is left.
bool AudioDecoder::TrimPadding(AVFrame& frame) {
  std::int64_t left = samplesLeft_;
  if (soundEnd_ != INT64_MAX && frame.pts != AV_NOPTS_VALUE && frame.sample_rate > 0) {
    left = std::min(left, av_rescale_q(av_sat_sub64(soundEnd_, frame.pts), codec_->pkt_timebase,
                                       AVRational{1, frame.sample_rate}));
  }
  if (left < frame.nb_samples) frame.nb_samples = static_cast<int>(std::max<std::int64_t>(left, 0));
  if (samplesLeft_ != INT64_MAX) samplesLeft_ -= frame.nb_samples;
  return frame.nb_samples > 0;
}

void AudioDecoder::Stop(DecodeFailure failure) {
  if (!failure_) failure_ = UnlessReadFailed(std::move(failure));
}

// A failing disk is not damaged data, whatever FFmpeg made of the missing bytes.
DecodeFailure AudioDecoder::UnlessReadFailed(DecodeFailure failure) const {
  return avio_.ReadError() != 0 ? ReadFailed(avio_.ReadError()) : failure;
}
