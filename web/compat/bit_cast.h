// Forced into the engine's compiles: the libc++ that emscripten ships
// predates std::bit_cast, which the engine uses to read doubles' bits.
#pragma once

#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
