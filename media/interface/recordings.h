// The recordings that the media module reads, by their usual extensions:
// what the window offers in its open dialog and takes when a file is dropped
// on it. Each is read by the demuxers that tools/win-media-libs builds for
// Windows, as by Debian's FFmpeg. The page takes those that browsers decode
// themselves.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

struct RecordingKind {
  std::string_view extension;  // in lower case, without its dot
  bool browserDecodes;         // Chromium's and Firefox's own decoders read it
};

inline constexpr RecordingKind kRecordings[] = {
    {"wav", true},   {"mp3", true},  {"m4a", true},   {"aac", true},  {"flac", true}, {"ogg", true},
    {"oga", true},   {"opus", true}, {"wma", false},  {"amr", false}, {"3gp", false}, {"3ga", false},
    {"mp4", true},   {"webm", true}, {"mka", true},   {"aif", true},  {"aiff", true}, {"aifc", false},
    {"caf", false},  {"au", false},  {"w64", false},  {"ac3", false},
};

// `extension` is in lower case, without its dot.
inline bool IsRecordingExtension(std::string_view extension) {
  return std::any_of(std::begin(kRecordings), std::end(kRecordings),
                     [extension](const RecordingKind& kind) { return kind.extension == extension; });
}
