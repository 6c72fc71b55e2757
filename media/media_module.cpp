#include "media_module.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "device_to_media.h"
#include "to_device.h"

namespace {

int Report(const MediaResult& result, char* reason, std::size_t reasonSize) {
  if (reasonSize > 0) {
    std::size_t length = std::min(result.reason.size(), reasonSize - 1);
    std::memcpy(reason, result.reason.data(), length);
    reason[length] = '\0';
  }
  return result.code;
}

}  // namespace

// Only the two entries are seen from outside the module.
#ifdef _WIN32
#define MSGWAV_MEDIA_ENTRY extern "C" __declspec(dllexport)
#else
#define MSGWAV_MEDIA_ENTRY extern "C" __attribute__((visibility("default")))
#endif

MSGWAV_MEDIA_ENTRY int msgwav_media_to_device(
    std::FILE* input, std::FILE* output, int device, int hq, int normalize, std::FILE* log, char* reason,
    std::size_t reasonSize) {
  ToDeviceOptions options{hq != 0, normalize != 0};
  return Report(ConvertToDevice(input, output, device, options, log), reason, reasonSize);
}

MSGWAV_MEDIA_ENTRY int msgwav_media_device_to(
    std::FILE* input, std::FILE* output, int device, const char* format, std::FILE* log, char* reason,
    std::size_t reasonSize) {
  std::optional<MediaFormat> mediaFormat = MediaFormatOfExtension(format);
  if (!mediaFormat) return Report({convWriteError, std::string("msgwav writes no .") + format}, reason, reasonSize);
  return Report(ConvertDeviceToMedia(input, output, device, *mediaFormat, log), reason, reasonSize);
}

// Both entries must keep the types the program calls them through.
static_assert(std::is_same_v<decltype(&msgwav_media_to_device), MsgwavToDeviceFn>);
static_assert(std::is_same_v<decltype(&msgwav_media_device_to), MsgwavDeviceToFn>);
