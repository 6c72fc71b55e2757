// What each telephone system takes for its prompts and greetings, as its
// vendor documents it: --for names one, and gets its files.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formats.h"

// One telephone system's row in kPresets: the formats it takes and the limits that BeyondLimits
// checks an output against. The views point at string literals, which last as long as the program,
// so a copied Preset stays valid.
struct Preset {
  std::string_view name;    // as --for takes it
  std::string_view system;  // as the messages name it
  // The first formatCount entries are the ones that count. A row that lists fewer than six leaves
  // the rest value-initialised, which is still a Format value, so a loop must stop at formatCount
  // and not run to size().
  std::array<Format, 6> formats;
  int formatCount;
  // The one row that sets this lists four WAV formats that differ in rate, and RateFolder names
  // the folder for each.
  bool perRateFolders;       // each file in a folder named by its rate, "8000" and so on
  std::uint64_t maxBytes;    // 0 where none is documented
  std::uint32_t maxSeconds;  // 0 where none is documented
  std::string_view source;   // the vendor's own document
};

// Rows are filled by position, in the order of the struct's fields, and formatCount has to be kept
// equal to the number of formats listed. Byte limits are decimal, so 8 MB is 8'000'000 and not
// 8'388'608.
inline constexpr Preset kPresets[] = {
    {"asterisk",
     "Asterisk",
     {Format::ULaw, Format::ALaw, Format::G722, Format::Sln16, Format::WavPcm, Format::Gsm},
     6,
     false,
     0,
     0,
     "Asterisk's formats/ modules; its WAV reader takes 16-bit PCM at 8 or 16 kHz, mono; format_gsm: raw GSM 06.10"},
    {"freepbx",
     "FreePBX",
     {Format::ULaw, Format::ALaw, Format::G722, Format::Sln16, Format::WavPcm, Format::Gsm},
     6,
     false,
     0,
     0,
     "FreePBX's System Recordings: played by Asterisk's rules"},
    {"freeswitch",
     "FreeSWITCH",
     {Format::WavPcm, Format::WavPcm16, Format::WavPcm32, Format::WavPcm48},
     4,
     true,
     0,
     0,
     "FreeSWITCH's sounds: one folder a rate, 8000/ 16000/ 32000/ 48000/"},
    {"3cx", "3CX", {Format::WavPcm}, 1, false, 100'000'000, 0, "3CX manual: WAV, PCM, 8 kHz, 16-bit, mono"},
    {"cisco-cucm",
     "Cisco Unified CM",
     {Format::WavULaw},
     1,
     false,
     0,
     0,
     "Cisco Unified CM music on hold: 8-bit CCITT µ-law among the WAV files it takes"},
    {"cisco-unity",
     "Cisco Unity Connection",
     {Format::WavULaw},
     1,
     false,
     0,
     0,
     "Cisco Unity Connection: WAV, 8-bit CCITT µ-law, 8 kHz"},
    {"avaya",
     "Avaya Aura",
     {Format::WavULaw},
     1,
     false,
     10'000'000,
     0,
     "Avaya Aura announcements: WAV, CCITT µ-law or A-law, 8 kHz, 8-bit; 10 MB on its media server"},
    {"ip-office",
     "Avaya IP Office",
     {Format::WavPcm},
     1,
     false,
     0,
     90,
     "Avaya IP Office music on hold: WAV, PCM, 8 kHz, 16-bit; 90 s on an IP500 V2"},
    {"mitel",
     "Mitel MiVoice Business",
     {Format::WavULaw},
     1,
     false,
     0,
     0,
     "Mitel MiVoice Business: WAV, µ-law or A-law, 8 kHz, 8-bit"},
    {"yeastar",
     "Yeastar",
     {Format::WavPcm},
     1,
     false,
     8'000'000,
     0,
     "Yeastar audio file requirements: WAV, PCM, 8 kHz, 16-bit, mono; 8 MB"},
    {"amazon-connect",
     "Amazon Connect",
     {Format::WavULaw},
     1,
     false,
     50'000'000,
     5 * 60,
     "Amazon Connect administrator guide: WAV, µ-law, 8 kHz; under 50 MB and 5 minutes"},
    {"twilio",
     "Twilio",
     {Format::WavULaw},
     1,
     false,
     0,
     0,
     "Twilio <Play>: everything becomes µ-law at 8 kHz"},
    {"teams",
     "Microsoft Teams",
     {Format::WavPcm},
     1,
     false,
     5'000'000,
     0,
     "Microsoft Teams auto attendant and call queue prompts: WAV, MP3 or WMA, 5 MB"},
    {"genesys",
     "Genesys",
     {Format::WavULaw},
     1,
     false,
     25'000'000,
     0,
     "Genesys PureConnect: µ-law WAV at 8 kHz among its formats; Genesys Cloud: 25 MB"},
};

// Compares names exactly, case included, so a name typed in capitals gives null like an unknown
// one. The result points into kPresets: the caller does not own it, and it stays valid for the
// whole run.
constexpr const Preset* PresetNamed(std::string_view name) {
  for (const Preset& preset : kPresets)
    if (preset.name == name) return &preset;
  return nullptr;
}
