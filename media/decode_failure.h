// Why the decoder source stopped: a result code for the caller and one
// English line for the user. Every sentence is made here; the caller puts
// the file's name in front ("greeting.mp3: the MP3 data is damaged at ...").
#pragma once

#include <string>
#include <string_view>

#include "convert.h"

struct DecodeFailure {
  ConvResult result = convOk;
  std::string reason;

  explicit operator bool() const { return result != convOk; }
};

namespace decode_failure {

// Before any audio: the file and its header.
DecodeFailure EmptyFile();
DecodeFailure NotMedia();
DecodeFailure DamagedHeader(std::string_view format, int error);
DecodeFailure NoAudioStream();
DecodeFailure NoDecoder(std::string_view codec);
DecodeFailure DecoderRefused(std::string_view codec, int error);
DecodeFailure NoSound(std::string_view codec);

// What the stream holds, checked on every decoded frame.
DecodeFailure ChannelCount(int channels, int most);
DecodeFailure SampleRate(int rate, int least, int most);
DecodeFailure RateChange(int from, int to, double at);
DecodeFailure SampleLayout(std::string_view layout);
DecodeFailure TooLong();

// While decoding. `what` names the codec, or the container where demuxing failed.
DecodeFailure DamagedData(std::string_view what, double at, int error);
DecodeFailure CutShort(std::string_view codec, double at, double stated);
DecodeFailure ReadFailed(int errnum);

}  // namespace decode_failure
