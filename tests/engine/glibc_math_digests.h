// The engine's exp, log10 and pow (engine/glibc_math.h) at pseudo-random
// arguments over the ranges --level gives them, a digest of their values
// for each: tests/engine/glibc_math_test.cpp holds them against the ones
// recorded on a processor with FMA, on every processor and under Wine, and
// the page's tests hold the page's libm against the same.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "corpus_signal.h"
#include "glibc_math.h"

inline std::map<std::string, std::uint64_t> GlibcMathDigests() {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // From 53 random bits, exactly.
  auto uniform = [&](double low, double high) {
    return low + (high - low) * (static_cast<double>(next() >> 11) * 0x1p-53);
  };
  auto add = [](Bytes& bytes, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  };
  Bytes exp, log10, pow;
  for (int i = 0; i < 100000; ++i) {
    add(exp, glibc_math::Exp(uniform(-40, 40)));
    const double mantissa = uniform(1, 2);  // before the exponent, whatever order the compiler takes
    add(log10, glibc_math::Log10(std::ldexp(mantissa, static_cast<int>(next() % 140) - 100)));
    add(pow, glibc_math::Pow(10.0, uniform(-4, 4)));
  }
  return {{"exp", CorpusDigest(exp, "")}, {"log10", CorpusDigest(log10, "")}, {"pow", CorpusDigest(pow, "")}};
}
