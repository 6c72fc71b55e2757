// The recordings that the media module reads, by their usual extensions:
// what the window offers in its open dialog and takes when a file is dropped
// on it. Each is read by the demuxers that tools/win-media-libs builds for
// Windows, as by Debian's FFmpeg, and so by the page's own build of it.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

struct RecordingKind {
  std::string_view extension;  // in lower case, without its dot
};

inline constexpr RecordingKind kRecordings[] = {
    {"wav"}, {"mp3"}, {"m4a"}, {"aac"}, {"flac"}, {"ogg"}, {"oga"}, {"opus"}, {"wma"}, {"amr"}, {"3gp"},
    {"3ga"}, {"mp4"}, {"webm"}, {"mka"}, {"aif"}, {"aiff"}, {"aifc"}, {"caf"}, {"au"}, {"w64"}, {"ac3"},
};

// `extension` is in lower case, without its dot.
inline bool IsRecordingExtension(std::string_view extension) {
  return std::any_of(std::begin(kRecordings), std::end(kRecordings),
                     [extension](const RecordingKind& kind) { return kind.extension == extension; });
}
