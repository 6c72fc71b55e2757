/*
 * Leaves the narrowing alias macro empty, so its uses declare nothing.
 */
#pragma once
#include "glibc_build.h"
#define libm_alias_double_narrow(from, to)
