// The fuzz targets' own assertion.
#pragma once

#include <cstdio>
#include <cstdlib>

// Aborts with a message: the fuzzer reports it as a crash with the input.
#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
