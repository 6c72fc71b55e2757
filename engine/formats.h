// Every format msgwav reads or writes, one row each, in one table that the
// conversions, the options, the output names, the window and the page read.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine_types.h"

enum class Format : std::uint8_t { Tr, Mb, Wav, Mp3, Flac, Ogg, Opus, M4a };

enum class Codec : std::uint8_t {
  ImaAdpcm,  // 4-bit codes, two a byte, the earlier in the high nibble
  ALaw,      // 8-bit codes, one a byte
  Pcm16,
  Mp3,
  Flac,
  Vorbis,
  Opus,
  Aac,
};

enum class Container : std::uint8_t { Headerless, Wav, Mp3, Flac, Ogg, Mp4 };

struct FormatInfo {
  Format format;
  std::string_view extension;  // without the dot, in lower case
  std::string_view name;       // as the window and the messages show it
  Codec codec;
  Container container;
  std::uint32_t writtenRate;  // of the files msgwav writes; any rate is read
  bool deviceMessage;         // a device's message file, converted by the device's own chain
  DeviceFormat device;        // where deviceMessage
  unsigned samplesPerByte;    // where deviceMessage
  bool engineWrites;          // written by the engine itself; the others need the media module
};

// As a recording is read, WAV stands for any recording: its content says
// what it is. The device formats come first, in the order of DeviceFormat.
inline constexpr FormatInfo kFormats[] = {
    {Format::Tr, "tr", "TR62XX", Codec::ImaAdpcm, Container::Headerless, kDeviceRate, true, dfTR62XX, 2,
     true},
    {Format::Mb, "mb", "MB17X", Codec::ALaw, Container::Headerless, kDeviceRate, true, dfMB17X, 1, true},
    {Format::Wav, "wav", "WAV", Codec::Pcm16, Container::Wav, kDeviceRate, false, {}, 0, true},
    {Format::Mp3, "mp3", "MP3", Codec::Mp3, Container::Mp3, kDeviceRate, false, {}, 0, false},
    {Format::Flac, "flac", "FLAC", Codec::Flac, Container::Flac, kDeviceRate, false, {}, 0, false},
    {Format::Ogg, "ogg", "Ogg Vorbis", Codec::Vorbis, Container::Ogg, kDeviceRate, false, {}, 0, false},
    {Format::Opus, "opus", "Opus", Codec::Opus, Container::Ogg, kDeviceRate, false, {}, 0, false},
    {Format::M4a, "m4a", "M4A", Codec::Aac, Container::Mp4, kDeviceRate, false, {}, 0, false},
};

constexpr const FormatInfo& Info(Format format) { return kFormats[static_cast<int>(format)]; }

// The format of a device's message files.
constexpr const FormatInfo& Device(DeviceFormat device) { return kFormats[device == dfTR62XX ? 0 : 1]; }

// The format whose files have `extension`, given in lower case; null for none.
constexpr const FormatInfo* FormatWithExtension(std::string_view extension) {
  for (const FormatInfo& info : kFormats)
    if (info.extension == extension) return &info;
  return nullptr;
}

// The table is indexed by Format.
static_assert([] {
  for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
    if (static_cast<int>(kFormats[i].format) != i) return false;
  return Device(dfTR62XX).device == dfTR62XX && Device(dfMB17X).device == dfMB17X;
}());
