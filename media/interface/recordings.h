// The recordings that the media module reads, by their usual extensions:
// what the window offers in its open dialog and takes when a file is dropped
// on it. Each is read by the demuxers that tools/win-media-libs builds for
// Windows, as by Debian's FFmpeg.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

inline constexpr std::string_view kRecordingExtensions[] = {
    "wav", "mp3", "m4a",  "aac", "flac", "ogg",  "oga",  "opus", "wma", "amr", "3gp",
    "3ga", "mp4", "webm", "mka", "aif",  "aiff", "aifc", "caf",  "au",  "w64", "ac3",
};

// `extension` is in lower case, without its dot.
inline bool IsRecordingExtension(std::string_view extension) {
  return std::find(std::begin(kRecordingExtensions), std::end(kRecordingExtensions), extension) !=
         std::end(kRecordingExtensions);
}
