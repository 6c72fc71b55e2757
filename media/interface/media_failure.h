// Why a stage of the media module stopped, as data: the front ends put it
// into their user's words (common/sentences.h), so that no sentence is made
// here. FFmpeg's, libsoxr's and the system's own words for an error come
// along as they are, as a detail.
#pragma once

#include <cstdint>
#include <string>

#include "conversion.h"

enum class MediaReason : std::uint8_t {
  None,
  // Before any audio: the file and its header.
  EmptyFile,
  NotMedia,       // nothing FFmpeg can read
  DamagedHeader,  // name: the format it looks like; detail
  NoAudioStream,
  NoDecoder,       // name: the codec, empty where FFmpeg does not know it
  DecoderRefused,  // name: the codec; detail
  NoSound,         // name: the codec
  // What the stream holds, checked on every decoded frame.
  ChannelCount,  // numbers: the channels, the most read
  SampleRate,    // numbers: the rate, the least and the most read
  RateChange,    // numbers: from, to; at
  SampleLayout,  // name: the decoder's sample format
  TooLong,
  // While decoding.
  DamagedData,  // name: the codec, or the container where demuxing failed; at; detail
  CutShort,     // name: the codec; at; stated
  ReadFailed,   // detail
  // Writing another format: numbers[0] the EncoderStep; name: the encoder; detail.
  EncoderFailed,
  // The high-quality rate converter: detail.
  HqFailed,
  // The module itself could not be loaded: name: its path; detail.
  ModuleMissing,
  // A GSM 6.10 WAV file that the engine's reader refuses: numbers: the fault
  // (channels, rate, block align, samples a block, cut block), what the file has.
  GsmWavLayout,
  // A raw GSM file's frame without GSM's first nibble: at.
  GsmBadFrame,
};

// Whether the decoder found no recording in the file at all.
inline bool FoundNoRecording(MediaReason reason) {
  return reason == MediaReason::EmptyFile || reason == MediaReason::NotMedia ||
         reason == MediaReason::NoAudioStream;
}

// What the encoder and muxer were doing when they failed.
enum class EncoderStep : std::uint8_t {
  SettingUpOutput,
  SettingUpContainer,
  FindingEncoder,
  SettingUpEncoder,
  OpeningEncoder,
  WritingHeader,
  Encoding,
  Writing,
  CompletingFile,
};

struct MediaFailure {
  ConvResult code = convOk;
  MediaReason reason = MediaReason::None;  // None: the code says it all
  std::string name{};
  std::string detail{};
  int numbers[3] = {};
  double at = 0;      // seconds into the stream
  double stated = 0;  // seconds its header states
  // Of a conversion that set a speech level: the level reached, in dBov,
  // and whether it is below the one asked, so that nothing clips.
  double level = 0;
  bool lowered = false;
  // Of a conversion towards a message file: the samples that clipped, of all made.
  std::uint64_t clipped = 0;
  std::uint64_t samples = 0;

  explicit operator bool() const { return code != convOk; }
};
