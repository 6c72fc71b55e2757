/* x86 detects tininess after rounding. */
#pragma once
#include "glibc_build.h"
#define TININESS_AFTER_ROUNDING 1
