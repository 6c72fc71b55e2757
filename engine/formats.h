// Every format msgwav reads or writes, one row each, in one table that the
// conversions, the options, the output names, the window and the page read.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine_types.h"

enum class Format : std::uint8_t {
  Tr,
  Mb,
  Wav,
  Mp3,
  Flac,
  Ogg,
  Opus,
  M4a,
  ALaw,
  Sln8,
  Sln12,
  Sln16,
  Sln24,
  Sln32,
  Sln44,
  Sln48,
  Sln96,
  Sln192,
  ULaw,
  G722,
  Vox,
  WavULaw,
  WavALaw,
  WavPcm,
  Wav16,
  WavPcm16,
  WavPcm32,
  WavPcm48,
  Au,
  Gsm,
  WavGsm,
  Vox6,  // after the others: the media module's interface carries these numbers
};

enum class Codec : std::uint8_t {
  ImaAdpcm,  // 4-bit codes, two a byte, the earlier in the high nibble
  ALaw,      // 8-bit codes, one a byte
  Pcm16,
  Mp3,
  Flac,
  Vorbis,
  Opus,
  Aac,
  ULaw,  // 8-bit codes, one a byte
  G722,  // 64 kbit/s: a byte a pair of 16 kHz samples
  Vox,   // Dialogic's OKI ADPCM: 4-bit codes, two a byte, the earlier in the high nibble
  Gsm,   // GSM 06.10 full rate: 33-byte frames of 160 samples; in WAV, 65-byte pairs of them
};

enum class Container : std::uint8_t { Headerless, Wav, Mp3, Flac, Ogg, Mp4, Au };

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
  // A telephone system's file: its own codec at its own rate, read and
  // written by the engine's codecs, reached from other rates through libsoxr.
  bool telephone = false;
  std::string_view aliases = {};  // other extensions of its files, each after a blank
  // What --to and --from call it, where its extension names another row.
  std::string_view kind = {};

  constexpr std::string_view KindName() const { return kind.empty() ? extension : kind; }
};

// A recording is any row that is neither a device's nor a telephone system's file.
constexpr bool IsRecording(const FormatInfo& format) { return !format.deviceMessage && !format.telephone; }

// As a recording is read, WAV stands for any recording: its content says
// what it is. The device formats come first, in the order of DeviceFormat.
// clang-format off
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
    {Format::ALaw, "alaw", "A-law", Codec::ALaw, Container::Headerless, 8000, false, {}, 0, true, true, " al"},
    // Signed linear, as Asterisk names its rates.
    {Format::Sln8, "sln", "SLN", Codec::Pcm16, Container::Headerless, 8000, false, {}, 0, true, true},
    {Format::Sln12, "sln12", "SLN12", Codec::Pcm16, Container::Headerless, 12000, false, {}, 0, true, true},
    {Format::Sln16, "sln16", "SLN16", Codec::Pcm16, Container::Headerless, 16000, false, {}, 0, true, true},
    {Format::Sln24, "sln24", "SLN24", Codec::Pcm16, Container::Headerless, 24000, false, {}, 0, true, true},
    {Format::Sln32, "sln32", "SLN32", Codec::Pcm16, Container::Headerless, 32000, false, {}, 0, true, true},
    {Format::Sln44, "sln44", "SLN44", Codec::Pcm16, Container::Headerless, 44100, false, {}, 0, true, true},
    {Format::Sln48, "sln48", "SLN48", Codec::Pcm16, Container::Headerless, 48000, false, {}, 0, true, true},
    {Format::Sln96, "sln96", "SLN96", Codec::Pcm16, Container::Headerless, 96000, false, {}, 0, true, true},
    {Format::Sln192, "sln192", "SLN192", Codec::Pcm16, Container::Headerless, 192000, false, {}, 0, true, true},
    {Format::ULaw, "ulaw", "µ-law", Codec::ULaw, Container::Headerless, 8000, false, {}, 0, true, true, " ul mu"},
    {Format::G722, "g722", "G.722", Codec::G722, Container::Headerless, 16000, false, {}, 0, true, true},
    {Format::Vox, "vox", "VOX", Codec::Vox, Container::Headerless, 8000, false, {}, 0, true, true},
    // WAV files as telephone systems take them; read, they are recordings.
    {Format::WavULaw, "wav", "µ-law WAV", Codec::ULaw, Container::Wav, 8000, false, {}, 0, true, true, {}, "wav-ulaw"},
    {Format::WavALaw, "wav", "A-law WAV", Codec::ALaw, Container::Wav, 8000, false, {}, 0, true, true, {}, "wav-alaw"},
    {Format::WavPcm, "wav", "WAV", Codec::Pcm16, Container::Wav, 8000, false, {}, 0, true, true, {}, "wav-pcm"},
    {Format::Wav16, "wav16", "WAV16", Codec::Pcm16, Container::Wav, 16000, false, {}, 0, true, true},
    {Format::WavPcm16, "wav", "WAV", Codec::Pcm16, Container::Wav, 16000, false, {}, 0, true, true, {}, "wav-pcm16"},
    {Format::WavPcm32, "wav", "WAV", Codec::Pcm16, Container::Wav, 32000, false, {}, 0, true, true, {}, "wav-pcm32"},
    {Format::WavPcm48, "wav", "WAV", Codec::Pcm16, Container::Wav, 48000, false, {}, 0, true, true, {}, "wav-pcm48"},
    {Format::Au, "au", "Sun audio", Codec::ULaw, Container::Au, 8000, false, {}, 0, true, true},
    {Format::Gsm, "gsm", "GSM", Codec::Gsm, Container::Headerless, 8000, false, {}, 0, true, true},
    // Microsoft's GSM 6.10 WAV, Asterisk's wav49: read by its content, and into WAV alone.
    {Format::WavGsm, "wav", "GSM WAV", Codec::Gsm, Container::Wav, 8000, false, {}, 0, true, true, {}, "wav-gsm"},
    // Dialogic's other rate: its files say nothing of it, so only --to and --from name it.
    {Format::Vox6, "vox", "VOX", Codec::Vox, Container::Headerless, 6000, false, {}, 0, true, true, {}, "vox6"},
};
// clang-format on

constexpr const FormatInfo& Info(Format format) { return kFormats[static_cast<int>(format)]; }

// The format of a device's message files.
constexpr const FormatInfo& Device(DeviceFormat device) { return kFormats[device == dfTR62XX ? 0 : 1]; }

// Whether `extension`, in lower case, is one of a row's.
constexpr bool HasExtension(const FormatInfo& info, std::string_view extension) {
  if (extension.empty()) return false;
  if (info.extension == extension) return true;
  for (std::size_t at = info.aliases.find(extension); at != std::string_view::npos;
       at = info.aliases.find(extension, at + 1)) {
    const std::size_t end = at + extension.size();
    if (at > 0 && info.aliases[at - 1] == ' ' && (end == info.aliases.size() || info.aliases[end] == ' '))
      return true;
  }
  return false;
}

// The format whose files have `extension`, given in lower case; null for none.
constexpr const FormatInfo* FormatWithExtension(std::string_view extension) {
  for (const FormatInfo& info : kFormats)
    if (HasExtension(info, extension)) return &info;
  return nullptr;
}

// The bytes a second of a telephone system's file takes, its header aside.
constexpr std::uint32_t BytesPerSecond(const FormatInfo& format) {
  switch (format.codec) {
    case Codec::Pcm16:
      return 2 * format.writtenRate;
    case Codec::G722:
    case Codec::Vox:
      return format.writtenRate / 2;
    case Codec::Gsm:  // 50 frames a second
      return format.container == Container::Wav ? 1625 : 1650;
    default:
      return format.writtenRate;
  }
}

// The format --to or --from names, in lower case; null for none.
constexpr const FormatInfo* FormatNamed(std::string_view name) {
  for (const FormatInfo& info : kFormats)
    if (!info.kind.empty() && info.kind == name) return &info;
  return FormatWithExtension(name);
}

// The table is indexed by Format.
static_assert([] {
  for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
    if (static_cast<int>(kFormats[i].format) != i) return false;
  return Device(dfTR62XX).device == dfTR62XX && Device(dfMB17X).device == dfMB17X;
}());
