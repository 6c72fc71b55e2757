// The failures the decoder source meets, made as data (media_failure.h).
#pragma once

#include <string_view>

#include "media_failure.h"

using DecodeFailure = MediaFailure;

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
