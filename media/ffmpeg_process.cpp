#include "ffmpeg_process.h"

#include <cstddef>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

void SetUpFfmpeg() {
  constexpr std::size_t kMaxAllocation = std::size_t{128} << 20;
  static const bool once = (av_log_set_level(AV_LOG_QUIET), av_max_alloc(kMaxAllocation), true);
  (void)once;
}
