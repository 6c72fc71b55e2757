// The front ends reach the stages on FFmpeg's libraries and libsoxr through
// a module they load only when a conversion needs them: linking them in
// would make every start load some hundred shared libraries, and start-up
// is most of a short conversion's time. Its interface is plain C, so that
// the module and the programs share nothing but the C library: one entry,
// taking the conversion and the chain chosen for it as one struct, and
// giving back why it failed as another. The helpers below turn the engine's
// types into these and back, on both sides of the edge.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "chain.h"
#include "conversion.h"
#include "media_failure.h"

extern "C" {

// The conversion's two formats and the stages chosen for it, a byte each:
// the values of the engine's enums.
struct MsgwavMediaJob {
  std::uint8_t from, to;  // Format
  std::uint8_t source;    // SourceStage
  std::uint8_t rate;      // RateStage
  std::uint8_t gain;      // GainStage
  std::uint8_t sink;      // SinkStage
  double level;           // dBov, where the gain stage is Level
};

struct MsgwavMediaFailure {
  std::int32_t code;    // a ConvResult
  std::uint8_t reason;  // a MediaReason
  char name[128];
  char detail[256];
  std::int32_t numbers[3];
  double at;
  double stated;
  double level;          // the speech level reached, where the chain set one
  std::uint8_t lowered;  // 1 where it is below the one asked, so that nothing clips
  std::uint64_t clipped;  // towards a message file: the samples that clipped,
  std::uint64_t samples;  // of all made
};

// How a module marks its entry, the one symbol it shows.
#ifdef _WIN32
#define MSGWAV_EXPORT __declspec(dllexport)
#else
#define MSGWAV_EXPORT __attribute__((visibility("default")))
#endif

// Returns the ConvResult, and fills `failure` whatever it is.
using MsgwavMediaConvertFn = int (*)(const MsgwavMediaJob* job, std::FILE* input, std::FILE* output,
                                     std::FILE* log, MsgwavMediaFailure* failure);
inline constexpr const char* kMsgwavMediaConvertSymbol = "msgwav_media_convert";

}  // extern "C"

// The modules' file names, found beside the program (Windows) or in
// lib/msgwav/ beside its bin/: the media module, and the rate module, which
// has the same entry for the chains that need libsoxr alone.
#ifdef _WIN32
inline constexpr const char* kMsgwavMediaModule = "msgwav-media.dll";
inline constexpr const char* kMsgwavRateModule = "msgwav-rate.dll";
#else
inline constexpr const char* kMsgwavMediaModule = "msgwav-media.so";
inline constexpr const char* kMsgwavRateModule = "msgwav-rate.so";
#endif

// The settings stay behind: the chain is what they chose.
inline MsgwavMediaJob ToC(const Conversion& conversion, const Chain& chain) {
  auto byte = [](auto value) { return static_cast<std::uint8_t>(value); };
  return {byte(conversion.from), byte(conversion.to), byte(chain.source), byte(chain.rate),
          byte(chain.gain),      byte(chain.sink),    chain.level};
}

// False for a value that none of the enums has, or two formats that make no conversion.
inline bool FromC(const MsgwavMediaJob& job, Conversion& conversion, Chain& chain) {
  constexpr int kLastFormat = static_cast<int>(std::size(kFormats)) - 1;
  if (job.from > kLastFormat || job.to > kLastFormat || job.source > static_cast<int>(SourceStage::G711Wav) ||
      job.rate > static_cast<int>(RateStage::Matched) || job.gain > static_cast<int>(GainStage::Level) ||
      job.sink > static_cast<int>(SinkStage::Encoder))
    return false;
  conversion = {static_cast<Format>(job.from), static_cast<Format>(job.to), {}};
  chain = {static_cast<SourceStage>(job.source), static_cast<RateStage>(job.rate),
           static_cast<GainStage>(job.gain), static_cast<SinkStage>(job.sink), job.level};
  return conversion.Valid();
}

inline MsgwavMediaFailure ToC(const MediaFailure& failure) {
  MsgwavMediaFailure c{};
  c.code = failure.code;
  c.reason = static_cast<std::uint8_t>(failure.reason);
  auto copy = [](const std::string& from, char* to, std::size_t room) {
    std::size_t length = std::min(from.size(), room - 1);
    std::memcpy(to, from.data(), length);
    to[length] = '\0';
  };
  copy(failure.name, c.name, sizeof c.name);
  copy(failure.detail, c.detail, sizeof c.detail);
  std::copy(std::begin(failure.numbers), std::end(failure.numbers), c.numbers);
  c.at = failure.at;
  c.stated = failure.stated;
  c.level = failure.level;
  c.lowered = failure.lowered ? 1 : 0;
  c.clipped = failure.clipped;
  c.samples = failure.samples;
  return c;
}

inline MediaFailure FromC(const MsgwavMediaFailure& c) {
  MediaFailure failure;
  failure.code = static_cast<ConvResult>(c.code);
  failure.reason = c.reason <= static_cast<int>(MediaReason::ModuleMissing)
                       ? static_cast<MediaReason>(c.reason)
                       : MediaReason::None;
  failure.name.assign(c.name, strnlen(c.name, sizeof c.name));
  failure.detail.assign(c.detail, strnlen(c.detail, sizeof c.detail));
  std::copy(std::begin(c.numbers), std::end(c.numbers), failure.numbers);
  failure.at = c.at;
  failure.stated = c.stated;
  failure.level = c.level;
  failure.lowered = c.lowered != 0;
  failure.clipped = c.clipped;
  failure.samples = c.samples;
  return failure;
}
