// The command line reaches the stages on FFmpeg's libraries and libsoxr
// through a module it loads only when a conversion needs them: linking them
// into msgwav would make every start load some hundred shared libraries, and
// start-up is most of a short conversion's time. A plain C interface, so
// that the module and the program need share nothing but the C library.
#pragma once

#include <cstddef>
#include <cstdio>

extern "C" {

// Both return a ConvResult and, where it alone does not say what went wrong,
// one English line in `reason` (empty otherwise).

// Any audio file towards a device (see to_device.h).
using MsgwavToDeviceFn = int (*)(std::FILE* input, std::FILE* output, int device, int hq, int normalize,
                                 std::FILE* log, char* reason, std::size_t reasonSize);
inline constexpr const char* kMsgwavToDeviceSymbol = "msgwav_media_to_device";

// A device's message into `format`, an extension such as "mp3" (see device_to_media.h).
using MsgwavDeviceToFn = int (*)(std::FILE* input, std::FILE* output, int device, const char* format,
                                 std::FILE* log, char* reason, std::size_t reasonSize);
inline constexpr const char* kMsgwavDeviceToSymbol = "msgwav_media_device_to";

}  // extern "C"

// The module's file name, in lib/msgwav/ beside the program's bin/.
inline constexpr const char* kMsgwavMediaModule = "msgwav-media.so";
