/* What glibc's own build gives the few files of its libm that msgwav
   compiles itself (tools/glibc-libm-source): the macros of its internal
   headers, reduced to what these files use, and names of their own for the
   helpers. sin, cos and exp keep theirs: on the page they replace musl's;
   the native and Windows builds rename them once compiled. The other
   headers here stand in for glibc's internal ones of the same names. */
#pragma once

#include <errno.h>
#include <math.h>
#include <stdint.h>

#define __sin sin
#define __cos cos
#define __exp exp
#define __branred msgwav_glibc_branred
#define __sincostab msgwav_glibc_sincostab
#define __exp_data msgwav_glibc_exp_data
#define __log_data msgwav_glibc_log_data
#define __pow_log_data msgwav_glibc_pow_log_data
#define __math_oflow msgwav_glibc_math_oflow
#define __math_uflow msgwav_glibc_math_uflow
#define __math_may_uflow msgwav_glibc_math_may_uflow
#define __math_divzero msgwav_glibc_math_divzero
#define __math_invalid msgwav_glibc_math_invalid
#define __math_check_oflow msgwav_glibc_math_check_oflow
#define __math_check_uflow msgwav_glibc_math_check_uflow

#define attribute_hidden
#ifndef __glibc_unlikely
#define __glibc_unlikely(x) __builtin_expect ((x), 0)
#define __glibc_likely(x) __builtin_expect ((x), 1)
#endif
#ifndef __always_inline
#define __always_inline inline __attribute__ ((always_inline))
#endif
#define hidden_def(name)
#define strong_alias(name, alias)
#define versioned_symbol(lib, local, symbol, version)
#define libm_alias_double(from, to)
#define libm_alias_double_other(from, to)
#define libm_alias_finite(from, to)
#define __set_errno(e) (errno = (e))
#define SET_RESTORE_ROUND_53BIT(mode)
#define math_check_force_underflow(x) ((void) 0)
#define math_opt_barrier(x) (x)
#define math_force_eval(x) ((void) (x))
#define math_narrow_eval(x) (x)
#define LIBM_SVID_COMPAT 0
#define HIGH_ORDER_BIT_IS_SET_FOR_SNAN 0
#define FIX_INT_FP_CONVERT_ZERO 0
#define EXTRACT_WORDS64(i, d) \
  do { double __d = (d); __builtin_memcpy (&(i), &__d, 8); } while (0)
#define INSERT_WORDS64(d, i) \
  do { int64_t __i = (i); __builtin_memcpy (&(d), &__i, 8); } while (0)
#define LITTLE_ENDI 1
#define HIGH_HALF 1
#define LOW_HALF 0
