/* glibc's view of a double's fields, little-endian as x86-64 is. */
#pragma once
#include "glibc_build.h"

union ieee754_double {
  double d;
  struct {
    unsigned int mantissa1 : 32;
    unsigned int mantissa0 : 20;
    unsigned int exponent : 11;
    unsigned int negative : 1;
  } ieee;
};
#define IEEE754_DOUBLE_BIAS 0x3ff
