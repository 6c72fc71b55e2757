/*
 * Turns each way a decode can fail into a DecodeFailure value: a result code, a finer reason, and
 * the name, figures or error text that go with it. The makers share one local helper that fills
 * the common fields, then add numbers or times where the reason has them. Several reasons share a
 * code, so only the reason tells an empty file from one without audio.
 */
#include "decode_failure.h"

#include <cstring>
#include <string>

#include "ffmpeg_process.h"

namespace {

// Names come from FFmpeg's tables, or a damaged file: bounded for the line.
std::string Name(std::string_view name) { return std::string(name.substr(0, 80)); }

// Copies the name, cut to 80 bytes, so the caller's view need only last for the call; the detail
// keeps its full length.
DecodeFailure Failure(ConvResult code, MediaReason reason, std::string_view name = {}, std::string detail = {}) {
  DecodeFailure failure;
  failure.code = code;
  failure.reason = reason;
  failure.name = Name(name);
  failure.detail = std::move(detail);
  return failure;
}

// What each slot means depends on the reason: SampleRate fills all three, ChannelCount leaves the
// last at 0.
DecodeFailure WithNumbers(DecodeFailure failure, int a, int b = 0, int c = 0) {
  failure.numbers[0] = a;
  failure.numbers[1] = b;
  failure.numbers[2] = c;
  return failure;
}

}  // namespace

namespace decode_failure {

DecodeFailure EmptyFile() { return Failure(convNotWav, MediaReason::EmptyFile); }

DecodeFailure NotMedia() { return Failure(convNotWav, MediaReason::NotMedia); }

DecodeFailure DamagedHeader(std::string_view format, int error) {
  return Failure(convDamaged, MediaReason::DamagedHeader, format, FfmpegErrorText(error));
}

DecodeFailure NoAudioStream() { return Failure(convNotWav, MediaReason::NoAudioStream); }

DecodeFailure NoDecoder(std::string_view codec) { return Failure(convUnknownCodec, MediaReason::NoDecoder, codec); }

DecodeFailure DecoderRefused(std::string_view codec, int error) {
  return Failure(convDamaged, MediaReason::DecoderRefused, codec, FfmpegErrorText(error));
}

DecodeFailure NoSound(std::string_view codec) { return Failure(convDamaged, MediaReason::NoSound, codec); }

DecodeFailure ChannelCount(int channels, int most) {
  return WithNumbers(Failure(convDamaged, MediaReason::ChannelCount), channels, most);
}

DecodeFailure SampleRate(int rate, int least, int most) {
  return WithNumbers(Failure(convDamaged, MediaReason::SampleRate), rate, least, most);
}

// The decoder source passes `at` in seconds, from frames already decoded at the old rate: 88200
// frames at 44100 give 2.0.
DecodeFailure RateChange(int from, int to, double at) {
  DecodeFailure failure = WithNumbers(Failure(convDamaged, MediaReason::RateChange), from, to);
  failure.at = at;
  return failure;
}

DecodeFailure SampleLayout(std::string_view layout) {
  return Failure(convUnknownCodec, MediaReason::SampleLayout, layout);
}

DecodeFailure TooLong() { return Failure(convTooLarge, MediaReason::TooLong); }

DecodeFailure DamagedData(std::string_view what, double at, int error) {
  DecodeFailure failure = Failure(convDamaged, MediaReason::DamagedData, what, FfmpegErrorText(error));
  failure.at = at;
  return failure;
}

// Both times are in seconds. The decoder source allows half a second: 9.4 of a stated 10 is cut
// short, 9.6 is not.
DecodeFailure CutShort(std::string_view codec, double at, double stated) {
  DecodeFailure failure = Failure(convDamaged, MediaReason::CutShort, codec);
  failure.at = at;
  failure.stated = stated;
  return failure;
}

// Takes an errno value, not an FFmpeg error code, hence strerror; AudioDecoder also reports failed
// allocations here, as ENOMEM.
DecodeFailure ReadFailed(int errnum) {
  return Failure(convReadError, MediaReason::ReadFailed, {}, std::strerror(errnum));
}

}  // namespace decode_failure
