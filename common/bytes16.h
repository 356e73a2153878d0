// SPDX-License-Identifier: MIT
// Sixteen bytes of a text handled at once: loading, comparing, flagging and
// upcasing them in the machine's vector registers where it has them, in
// plain code where it has none. Only for the hot loops that a benchmark
// shows to need it; every operation agrees with its byte-by-byte form (see
// bytes16_test.cc).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

/// Sixteen bytes, numbered from the lowest address; a comparison flags a
/// byte with 0xFF and leaves 0 where it fails.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
inline constexpr size_t kBytes16Size = sizeof(Bytes16);

/// The sixteen bytes all `c`.
inline Bytes16 Splat16(unsigned char c) {
  Bytes16 b;
  std::memset(&b, c, sizeof b);
  return b;
}

/// The 16 bytes at `p`, all of them readable.
inline Bytes16 Load16(const unsigned char* p) {
  Bytes16 b;
  std::memcpy(&b, p, sizeof b);
  return b;
}

/// The bytes of `s` from `at` (at most its size) on, as many as there are
/// up to 16, padded with zeros.
inline Bytes16 LoadUpTo16(std::string_view s, size_t at) {
  if (at + kBytes16Size <= s.size())
    return Load16(reinterpret_cast<const unsigned char*>(s.data()) + at);
  Bytes16 b{};
  std::memcpy(&b, s.data() + at, std::min(kBytes16Size, s.size() - at));
  return b;
}

/// 0xFF at each byte where `a` and `b` agree, 0 elsewhere.
inline Bytes16 Equal16(Bytes16 a, Bytes16 b) { return reinterpret_cast<Bytes16>(a == b); }

/// The high bits of the 16 bytes as a number, bit i that of byte i, one
/// byte after the other.
inline unsigned HighBits16Portable(Bytes16 b) {
  unsigned bits = 0;
  for (size_t i = 0; i < kBytes16Size; ++i) bits |= static_cast<unsigned>(b[i] >> 7) << i;
  return bits;
}

/// The high bits of the 16 bytes as a number: bit i is that of byte i.
inline unsigned HighBits16(Bytes16 b) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(b)));
#else
  return HighBits16Portable(b);
#endif
}

/// The index of the first byte whose bit is set in `bits` (from
/// HighBits16), or 16 when none is.
inline size_t FirstSet16(unsigned bits) {
  return static_cast<size_t>(std::countr_zero(bits | (1U << 16)));
}

/// 0xFF at the first `n` bytes (0 to 16), 0 behind them.
inline Bytes16 FirstBytes16(size_t n) {
  static constexpr std::array<unsigned char, 2 * kBytes16Size> kOnesThenZeros = [] {
    std::array<unsigned char, 2 * kBytes16Size> t{};
    for (size_t i = 0; i < kBytes16Size; ++i) t[i] = 0xFF;
    return t;
  }();
  return Load16(kOnesThenZeros.data() + kBytes16Size - n);
}

/// UpcaseUmlautByte (charset.h) on each of the 16 bytes: a-z become A-Z, ä ö ü
/// (132 148 129) become Ä Ö Ü (142 153 154); every other byte stays.
inline Bytes16 UpcaseUmlaut16(Bytes16 b) {
  Bytes16 small = reinterpret_cast<Bytes16>(b - Splat16('a') < Splat16(26));
  Bytes16 up = b - (small & Splat16('a' - 'A'));
  up += Equal16(b, Splat16(132)) & Splat16(142 - 132);
  up += Equal16(b, Splat16(148)) & Splat16(153 - 148);
  up += Equal16(b, Splat16(129)) & Splat16(154 - 129);
  return up;
}

}  // namespace common
