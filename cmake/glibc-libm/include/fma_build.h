/* What glibc's fma (s_fma.c) needs beyond glibc_build.h, as glibc has it
   for x86-64: it rounds to odd in a rounding mode of its own, set and read
   in the SSE unit's MXCSR alone, where doubles are computed (MinGW's fenv
   functions keep the x87 unit's state instead). No arithmetic may move
   across these, as glibc's barriers ensure; build it with -frounding-math
   too. */
#pragma once
#include "glibc_build.h"

#include <fenv.h>

#undef math_opt_barrier
#undef math_force_eval
#define math_opt_barrier(x) \
  ({ __typeof (x) __x = (x); __asm ("" : "+x" (__x)); __x; })
#define math_force_eval(x) \
  ({ __typeof (x) __x = (x); __asm __volatile ("" : : "x" (__x)); })

typedef struct { unsigned int mxcsr; } msgwav_fenv_t;
#define fenv_t msgwav_fenv_t
#define feclearexcept msgwav_feclearexcept

static inline unsigned int msgwav_mxcsr (void)
{
  unsigned int mxcsr;
  __asm __volatile ("stmxcsr %0" : "=m" (mxcsr));
  return mxcsr;
}
static inline void msgwav_set_mxcsr (unsigned int mxcsr)
{
  __asm __volatile ("ldmxcsr %0" : : "m" (mxcsr));
}

/* Every exception masked and none raised, in rounding mode `mode`. */
static inline void libc_feholdexcept_setround (fenv_t *env, int mode)
{
  env->mxcsr = msgwav_mxcsr ();
  msgwav_set_mxcsr (((env->mxcsr | 0x1f80) & ~0x603f) | (mode << 3));
}
static inline void libc_fesetround (int mode)
{
  msgwav_set_mxcsr ((msgwav_mxcsr () & ~0x6000) | (mode << 3));
}
static inline int libc_fetestexcept (int excepts)
{
  return msgwav_mxcsr () & excepts & FE_ALL_EXCEPT;
}
static inline int msgwav_feclearexcept (int excepts)
{
  msgwav_set_mxcsr (msgwav_mxcsr () & ~(excepts & FE_ALL_EXCEPT));
  return 0;
}
/* The environment held, with the exceptions raised since; says which of
   `excepts` were. */
static inline int libc_feupdateenv_test (fenv_t *env, int excepts)
{
  unsigned int raised = msgwav_mxcsr () & FE_ALL_EXCEPT;
  msgwav_set_mxcsr (env->mxcsr | raised);
  return raised & excepts;
}
static inline void libc_feupdateenv (fenv_t *env) { libc_feupdateenv_test (env, 0); }
