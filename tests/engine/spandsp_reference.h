// spandsp's codecs, the reference the telephone codecs' tests compare with.
// Only these tests link spandsp.
#pragma once

#include <cstdint>

// telephony.h first: the others' declarations are made of its macros.
// clang-format off
extern "C" {
#include <spandsp/telephony.h>
#include <spandsp/bit_operations.h>
#include <spandsp/g711.h>
#include <spandsp/g722.h>
#include <spandsp/oki_adpcm.h>
// The state records, so that a test can read the reset state and switch
// G.722's filters off to see each band alone.
#include <spandsp/private/g722.h>
#include <spandsp/private/oki_adpcm.h>
}
// clang-format on
