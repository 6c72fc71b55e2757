// The sink towards an audio file in a common format: 16-bit mono samples at
// the device's 8000 Hz, encoded and muxed by FFmpeg's libraries into a
// std::FILE* the caller opened in binary mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "conversion.h"
#include "media_failure.h"
#include "output_avio.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

// Whether the sink writes `format`: every one but Wav, which the engine writes.
bool Encodes(Format format);

class EncodedFileSink {
 public:
  // Sets up the encoder and writes the file's header; check Failed() before use.
  EncodedFileSink(std::FILE* output, Format format);
  ~EncodedFileSink();
  EncodedFileSink(const EncodedFileSink&) = delete;
  EncodedFileSink& operator=(const EncodedFileSink&) = delete;

  // Takes `count` more samples; does nothing once the sink has failed.
  void operator()(const std::int16_t* samples, int count);
  bool Failed() const { return result_.code != convOk; }
  // A plain write failure is convWriteError with no reason; the encoder's or
  // the muxer's own failures come with one.
  const MediaFailure& Result() const { return result_; }

  // Encodes what is still held, completes the file and flushes it.
  const MediaFailure& Finish();

 private:
  struct Free {
    void operator()(AVCodecContext* p) const;
    void operator()(AVFormatContext* p) const;
    void operator()(AVFrame* p) const;
    void operator()(AVPacket* p) const;
  };

  void Open(Format format);
  void OpenMuxer(const char* muxer, std::string_view extension);
  void OpenEncoder(const char* encoder, std::int64_t bitRate);
  void StartFile(const char* muxerOptions);
  void MakeFrame();
  void SendFrame();
  void Send(const AVFrame* frame);
  void Fail(EncoderStep step, int error);

  OutputAvio avio_;
  std::unique_ptr<AVFormatContext, Free> muxer_;
  std::unique_ptr<AVCodecContext, Free> encoder_;
  std::unique_ptr<AVFrame, Free> frame_;
  std::unique_ptr<AVPacket, Free> packet_;
  int frameSize_ = 0;
  int filled_ = 0;  // samples in frame_ not yet sent
  std::int64_t sent_ = 0;
  std::string encoderName_;
  MediaFailure result_;
};
