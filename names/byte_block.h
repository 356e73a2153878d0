// Sixteen bytes of a text handled at once: loading, comparing, flagging and
// upcasing them with the machine's vector registers where it has them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace names {

// The bytes of a block are numbered from the lowest address, in the block
// as in the 64-bit words made of it.
static_assert(std::endian::native == std::endian::little);

/// Sixteen bytes; a comparison flags a byte with 0xFF, 0 where it fails.
using Block = unsigned char __attribute__((vector_size(16)));
inline constexpr size_t kBlockSize = sizeof(Block);

/// The block with `c` in each byte.
inline Block Splat(unsigned char c) {
  Block b;
  std::memset(&b, c, sizeof b);
  return b;
}

/// The 16 bytes at `p`, all of them readable.
inline Block Load(const unsigned char* p) {
  Block b;
  std::memcpy(&b, p, sizeof b);
  return b;
}

/// The bytes of `run` from `at` (at most its size) on, as many as there are
/// up to 16, padded with zeros.
inline Block LoadUpTo16(std::string_view run, size_t at) {
  if (at + kBlockSize <= run.size()) return Load(reinterpret_cast<const unsigned char*>(run.data()) + at);
  Block b{};
  std::memcpy(&b, run.data() + at, std::min(kBlockSize, run.size() - at));
  return b;
}

/// 0xFF at each byte where the two blocks agree, 0 elsewhere.
inline Block Equal(Block a, Block b) { return reinterpret_cast<Block>(a == b); }

/// The high bits of the 16 bytes as a number: bit i is that of byte i.
/// Without vector registers to gather them, a multiplication does it for
/// each half.
inline unsigned HighBitsPortable(Block b) {
  uint64_t words[2];
  std::memcpy(words, &b, sizeof words);
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  // Moves the high bit of byte i to bit 56 + i; no two products overlap.
  constexpr uint64_t kGather = 0x0002040810204081ULL;
  auto gather = [](uint64_t w) { return static_cast<unsigned>(((w & kHighs) * kGather) >> 56); };
  return gather(words[0]) | (gather(words[1]) << 8);
}

/// The high bits of the 16 bytes as a number: bit i is that of byte i.
inline unsigned HighBits(Block b) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(b)));
#else
  return HighBitsPortable(b);
#endif
}

/// The index of the first byte whose bit is set in `bits` (from HighBits),
/// or 16 when none is.
inline size_t FirstSet(unsigned bits) { return static_cast<size_t>(std::countr_zero(bits | (1U << 16))); }

/// 0xFF at the first `n` bytes (0 to 16), 0 behind them.
inline Block FirstBytes(size_t n) {
  static constexpr std::array<unsigned char, 2 * kBlockSize> kOnesThenZeros = [] {
    std::array<unsigned char, 2 * kBlockSize> t{};
    for (size_t i = 0; i < kBlockSize; ++i) t[i] = 0xFF;
    return t;
  }();
  return Load(kOnesThenZeros.data() + kBlockSize - n);
}

/// UpcaseUmlaut on each byte: a-z become A-Z, ä ö ü (132 148 129) become
/// Ä Ö Ü (142 153 154); every other byte stays.
inline Block Upcase(Block b) {
  Block small = reinterpret_cast<Block>(b - Splat('a') < Splat(26));
  Block up = b - (small & Splat('a' - 'A'));
  up += Equal(b, Splat(132)) & Splat(142 - 132);
  up += Equal(b, Splat(148)) & Splat(153 - 148);
  up += Equal(b, Splat(129)) & Splat(154 - 129);
  return up;
}

}  // namespace names
