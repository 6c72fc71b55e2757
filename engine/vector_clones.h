// Marks a function whose loops vectorise: GCC on x86-64 also builds it for
// AVX2 and picks the version the processor can run when the program starts.
// The arithmetic is the same in both, so are the results. The choice is made
// by the C library's loader, so only glibc gets the second version.
#pragma once

#include <cstddef>  // defines __GLIBC__ when the C library is glibc

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__GLIBC__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif
