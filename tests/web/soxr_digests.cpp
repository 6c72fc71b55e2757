// --hq's converter as the page builds it, its libsoxr and libm the page's:
// the digests at every pair of rates of tests/media/soxr_digests.h, as the
// table that tests/media/soxr_digests.inc records, for the page's tests.
#include "soxr_digests.h"

#include <emscripten.h>

#include <string>

extern "C" EMSCRIPTEN_KEEPALIVE const char* msgwav_soxr_digests() {
  static std::string table;
  table = DigestTable(SoxrDigests());
  return table.c_str();
}
