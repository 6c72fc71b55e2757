// The libm functions whose values reach an output's bytes (--level's gain):
// glibc's own, as its build for processors with FMA computes them, on every
// system and processor. Native builds link them under private names
// (tools/native-libm); the page's libm is glibc's already (tools/web-libm).
#pragma once

#include <cmath>

#ifdef MSGWAV_GLIBC_MATH
extern "C" {
double msgwav_glibc_exp(double);
double msgwav_glibc_log10(double);
double msgwav_glibc_pow(double, double);
}
#endif

namespace glibc_math {

#ifdef MSGWAV_GLIBC_MATH
inline double Exp(double x) { return msgwav_glibc_exp(x); }
inline double Log10(double x) { return msgwav_glibc_log10(x); }
inline double Pow(double x, double y) { return msgwav_glibc_pow(x, y); }
#else
inline double Exp(double x) { return std::exp(x); }
inline double Log10(double x) { return std::log10(x); }
inline double Pow(double x, double y) { return std::pow(x, y); }
#endif

}  // namespace glibc_math
