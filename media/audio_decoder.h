// The audio of a file in any format FFmpeg reads: the container probed and
// opened, its best audio stream found, and that stream decoded a frame at a
// time (one send/receive loop, as in FFmpeg's doc/examples/demux_decode.c).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "decode_failure.h"
#include "input_avio.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

class AudioDecoder {
 public:
  // Opens what `file` holds from where it stands; Failure() says when it cannot.
  explicit AudioDecoder(std::FILE* file);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // The next decoded frame, valid until the next call; null at the end of the
  // stream, or on a failure, which Failure() then holds.
  const AVFrame* Next();
  const DecodeFailure& Failure() const { return failure_; }

  // The codec's name for messages: "MP3", "FLAC", "AAC".
  const std::string& CodecName() const { return codecName_; }
  // The stream's length in seconds, stated or estimated (from the bit rate,
  // say); negative when unknown. For progress only.
  double Duration() const { return duration_; }
  // The length the file's header states for the stream, before any
  // estimate; negative when it states none.
  double StatedDuration() const { return statedDuration_; }

 private:
  struct Free {
    void operator()(AVFormatContext* p) const;
    void operator()(AVCodecContext* p) const;
    void operator()(AVPacket* p) const;
    void operator()(AVFrame* p) const;
  };

  DecodeFailure Open();
  DecodeFailure OpenContainer();
  DecodeFailure FindStreams();
  DecodeFailure OpenStream();
  DecodeFailure OpenDecoder(const AVCodec& decoder, const AVStream& stream);
  void Feed();
  void Stop(DecodeFailure failure);
  DecodeFailure UnlessReadFailed(DecodeFailure failure) const;
  bool TrimPadding(AVFrame& frame);

  InputAvio avio_;
  std::unique_ptr<AVFormatContext, Free> format_;
  std::unique_ptr<AVCodecContext, Free> codec_;
  std::unique_ptr<AVPacket, Free> packet_;
  std::unique_ptr<AVFrame, Free> frame_;
  int stream_ = -1;
  std::string formatName_;
  std::string codecName_;
  double duration_ = -1;
  double statedDuration_ = -1;
  double decodedSeconds_ = 0;  // where a damaged packet is
  // Where the sound ends, where the container says so and FFmpeg does not
  // cut there itself: in the stream's time base, and in samples still to come.
  std::int64_t soundEnd_ = INT64_MAX;
  std::int64_t samplesLeft_ = INT64_MAX;
  bool draining_ = false;
  bool ended_ = false;
  DecodeFailure failure_;
};
