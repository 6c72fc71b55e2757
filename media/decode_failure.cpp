#include "decode_failure.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ffmpeg_process.h"

namespace {

DecodeFailure Failure(ConvResult result, const char* format, ...) __attribute__((format(printf, 2, 3)));

DecodeFailure Failure(ConvResult result, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return {result, text};
}

// "12.3": tenths of a second, the same whatever the C locale's decimal point.
std::string Seconds(double seconds) {
  long long tenths = std::llround(seconds * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Names come from FFmpeg's tables, or a damaged file: bounded for the line.
std::string Name(std::string_view name) { return std::string(name.substr(0, 80)); }

}  // namespace

namespace decode_failure {

DecodeFailure EmptyFile() { return Failure(convNotWav, "the file is empty"); }

DecodeFailure NotMedia() { return Failure(convNotWav, "not an audio file FFmpeg can read"); }

DecodeFailure DamagedHeader(std::string_view format, int error) {
  return Failure(convDamaged, "it looks like %s, but its header cannot be read: %s", Name(format).c_str(),
                 FfmpegErrorText(error).c_str());
}

DecodeFailure NoAudioStream() { return Failure(convNotWav, "holds no audio stream"); }

DecodeFailure NoDecoder(std::string_view codec) {
  if (codec.empty()) return Failure(convUnknownCodec, "its audio is in a codec FFmpeg does not know");
  return Failure(convUnknownCodec, "its audio is %s, which this FFmpeg cannot decode", Name(codec).c_str());
}

DecodeFailure DecoderRefused(std::string_view codec, int error) {
  return Failure(convDamaged, "the %s decoder refuses its audio stream: %s", Name(codec).c_str(),
                 FfmpegErrorText(error).c_str());
}

DecodeFailure NoSound(std::string_view codec) {
  return Failure(convDamaged, "its %s audio stream holds no sound", Name(codec).c_str());
}

DecodeFailure ChannelCount(int channels, int most) {
  return Failure(convDamaged, "its audio has %d channels, and msgwav reads 1 to %d", channels, most);
}

DecodeFailure SampleRate(int rate, int least, int most) {
  return Failure(convDamaged, "its sampling rate of %d Hz is outside the %d to %d Hz that msgwav reads", rate,
                 least, most);
}

DecodeFailure RateChange(int from, int to, double at) {
  return Failure(convDamaged, "its sampling rate changes from %d to %d Hz at %s s", from, to,
                 Seconds(at).c_str());
}

DecodeFailure SampleLayout(std::string_view layout) {
  return Failure(convUnknownCodec, "the decoder gives its samples as %s, which msgwav does not read",
                 Name(layout).c_str());
}

DecodeFailure TooLong() { return Failure(convTooLarge, "it is too long: more than 4294967295 frames"); }

DecodeFailure DamagedData(std::string_view what, double at, int error) {
  return Failure(convDamaged, "the %s data is damaged at %s s: %s", Name(what).c_str(), Seconds(at).c_str(),
                 FfmpegErrorText(error).c_str());
}

DecodeFailure CutShort(std::string_view codec, double at, double stated) {
  return Failure(convDamaged,
                 "the %s data ends at %s s, before the %s s its header states: the file is cut short",
                 Name(codec).c_str(), Seconds(at).c_str(), Seconds(stated).c_str());
}

DecodeFailure ReadFailed(int errnum) {
  return Failure(convReadError, "reading it failed: %s", std::strerror(errnum));
}

}  // namespace decode_failure
