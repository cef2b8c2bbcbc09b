// Included ahead of every source in the web build. Emscripten 3.1.6's libc++ 13 lacks a few
// C++20 library pieces that g++ 12's library has and the game uses; the compiler has the
// builtins behind them, so they are filled in here rather than changing the game's code.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <type_traits>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
