// Included ahead of every C++ file of the web build: what emscripten 3.1.6's C++ library
// (libc++ 14) lacks of C++20 and the game uses.
#pragma once

#if defined(__cplusplus)
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
