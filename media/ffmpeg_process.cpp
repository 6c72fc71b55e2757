/*
 * Applies the process-wide FFmpeg settings on the first call and puts its error codes into text.
 */
#include "ffmpeg_process.h"

#include <cstddef>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

void SetUpFfmpeg() {
  constexpr std::size_t kMaxAllocation = std::size_t{128} << 20;
  // The static's initialiser runs once, even with several threads arriving together.
  static const bool once = (av_log_set_level(AV_LOG_QUIET), av_max_alloc(kMaxAllocation), true);
  (void)once;
}

std::string FfmpegErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE];
  if (av_strerror(error, text, sizeof text) < 0) return "error " + std::to_string(error);
  return text;
}
