// The formats a recording on the other side of a conversion may have, by
// the extension that names them.
#pragma once

#include <string_view>

#include "conversion.h"

struct AudioFormatInfo {
  AudioFormat format;
  std::string_view extension;  // without the dot, in lower case
};

inline constexpr AudioFormatInfo kAudioFormats[] = {
    {AudioFormat::Wav, "wav"},   {AudioFormat::Mp3, "mp3"},   {AudioFormat::Flac, "flac"},
    {AudioFormat::Ogg, "ogg"},   {AudioFormat::Opus, "opus"}, {AudioFormat::M4a, "m4a"},
};

constexpr std::string_view ExtensionOf(AudioFormat format) {
  for (const AudioFormatInfo& info : kAudioFormats)
    if (info.format == format) return info.extension;
  return "wav";
}

// The format `extension` (in lower case) names; null for none.
constexpr const AudioFormatInfo* AudioFormatWithExtension(std::string_view extension) {
  for (const AudioFormatInfo& info : kAudioFormats)
    if (info.extension == extension) return &info;
  return nullptr;
}
