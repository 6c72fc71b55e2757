/* fma is computed, not the processor's instruction. */
#pragma once
#include "glibc_build.h"
#define USE_FMA_BUILTIN 0
