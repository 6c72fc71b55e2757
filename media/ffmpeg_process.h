// FFmpeg's settings for the whole process, made once by the first stage that
// uses its libraries.
#pragma once

#include <string>

// Every problem comes back to the stages as an error code, which they put into
// words: FFmpeg's own log lines would only land among the progress lines. And
// no single buffer grows past 128 MiB: some demuxers size one by a header's word
// alone (a WAV's LIST chunk of 2 GB in a file of 2 KB), while the largest an
// honest file needs, a 10-hour M4A's index, is 40 MB.
void SetUpFfmpeg();

// FFmpeg's text for one of its error codes.
std::string FfmpegErrorText(int error);
