// The page's build of --hq's converter and of the engine's exp, log10 and
// pow, with its libsoxr and libm: the digests of tests/media/soxr_digests.h
// and tests/engine/glibc_math_digests.h, as the tables their .inc files
// record, for the page's tests.
#include <emscripten.h>

#include <string>

#include "glibc_math_digests.h"
#include "soxr_digests.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* msgwav_soxr_digests() {
  static std::string table;
  table = DigestTable(SoxrDigests());
  return table.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* msgwav_glibc_math_digests() {
  static std::string table;
  table = DigestTable(GlibcMathDigests());
  return table.c_str();
}

}  // extern "C"
