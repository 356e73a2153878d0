// SPDX-License-Identifier: MIT
#include "common/token_classifier.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/charset.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GW_CLASSIFIER_X86 1
#endif

namespace common {
namespace {

// The bits of the `n` bytes (at most 64) at `p`, a byte at a time, into one
// word of each kind.
void ClassifyWordScalar(const unsigned char* p, size_t n, const MarkedBytes& m, uint64_t* token_word,
                        uint64_t* marked_word) {
  uint64_t tokens = 0;
  uint64_t marked = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    tokens |= static_cast<uint64_t>(IsTokenChar(c)) << i;
    marked |= static_cast<uint64_t>(c == m.a || c == m.b || c == m.c) << i;
  }
  *token_word = tokens;
  *marked_word = marked;
}

void ClassifyScalar(const unsigned char* p, size_t n, const MarkedBytes& m, uint64_t* token_bits,
                    uint64_t* marked_bits) {
  // Per byte value, its token bit in bit 0 and its mark in bit 8, so that
  // eight bytes give their two sets of eight bits with a shift and an or
  // each.
  std::array<uint16_t, 256> kinds;
  for (size_t c = 0; c < kinds.size(); ++c) {
    const auto b = static_cast<unsigned char>(c);
    kinds[c] = static_cast<uint16_t>(IsTokenChar(b) | (b == m.a || b == m.b || b == m.c) << 8);
  }
  size_t at = 0;
  size_t w = 0;
  for (; n - at >= 64; at += 64, ++w) {
    uint64_t tokens = 0;
    uint64_t marked = 0;
    for (size_t k = 0; k < 8; ++k) {
      const unsigned char* const q = p + at + 8 * k;
      uint32_t x = 0;
#pragma GCC unroll 8
      for (size_t j = 0; j < 8; ++j) x |= static_cast<uint32_t>(kinds[q[j]]) << j;
      tokens |= static_cast<uint64_t>(x & 0xFF) << (8 * k);
      marked |= static_cast<uint64_t>(x >> 8) << (8 * k);
    }
    token_bits[w] = tokens;
    marked_bits[w] = marked;
  }
  if (at < n) ClassifyWordScalar(p + at, n - at, m, &token_bits[w], &marked_bits[w]);
}

#if defined(GW_CLASSIFIER_X86)

// The nibble tables of the token characters: a byte is one when the entry of
// its low nibble and the entry of its high nibble share a bit. Each bit
// stands for one set of low nibbles that some high nibbles have in common.
struct NibbleTables {
  std::array<unsigned char, 16> low{};
  std::array<unsigned char, 16> high{};
};
constexpr NibbleTables kNibbleTables = [] {
  NibbleTables t;
  std::array<unsigned, 8> patterns{};
  int used = 0;
  for (int h = 0; h < 16; ++h) {
    unsigned pattern = 0;
    for (int l = 0; l < 16; ++l)
      if (IsTokenChar(static_cast<unsigned char>(h << 4 | l))) pattern |= 1U << l;
    if (pattern == 0) continue;
    int bit = 0;
    while (bit < used && patterns[static_cast<size_t>(bit)] != pattern) ++bit;
    if (bit == used) {
      // More than eight sets would not fit a byte: the build stops here.
      if (used == 8) throw "the token characters need more than eight nibble sets";
      patterns[static_cast<size_t>(used++)] = pattern;
    }
    t.high[static_cast<size_t>(h)] |= static_cast<unsigned char>(1U << bit);
    for (int l = 0; l < 16; ++l)
      if ((pattern >> l & 1U) != 0) t.low[static_cast<size_t>(l)] |= static_cast<unsigned char>(1U << bit);
  }
  return t;
}();

__attribute__((target("sse2"))) inline unsigned MarkedMask(__m128i v, const MarkedBytes& m) {
  const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(m.a))),
                                                _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(m.b)))),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(m.c))));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

// 0xFF where `v - low` (unsigned) is at most `span`: bytes low..low+span.
__attribute__((target("sse2"))) inline __m128i InRange(__m128i v, unsigned char low, unsigned char span) {
  const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low)));
  return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(static_cast<char>(span))), t);
}

__attribute__((target("sse2"))) inline __m128i Is(__m128i v, unsigned char c) {
  return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)));
}

__attribute__((target("sse2"))) inline unsigned TokenMaskSse2(__m128i v) {
  // Letters of both cases, digits and ":", "#$%&" and "+,-.", "!", "(",
  // "^_", "|", and the seven umlauts and sharp s.
  __m128i t = InRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 25);
  t = _mm_or_si128(t, InRange(v, '0', 10));
  t = _mm_or_si128(t, InRange(v, '#', 3));
  t = _mm_or_si128(t, InRange(v, '+', 3));
  t = _mm_or_si128(t, _mm_or_si128(Is(v, '!'), Is(v, '(')));
  t = _mm_or_si128(t, _mm_or_si128(InRange(v, '^', 1), Is(v, '|')));
  t = _mm_or_si128(t, _mm_or_si128(Is(v, 129), Is(v, 132)));
  t = _mm_or_si128(t, _mm_or_si128(Is(v, 142), Is(v, 148)));
  t = _mm_or_si128(t, _mm_or_si128(InRange(v, 153, 1), Is(v, 225)));
  return static_cast<unsigned>(_mm_movemask_epi8(t));
}

__attribute__((target("ssse3"))) inline unsigned TokenMaskSsse3(__m128i v) {
  const __m128i low_table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kNibbleTables.low.data()));
  const __m128i high_table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kNibbleTables.high.data()));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i low = _mm_shuffle_epi8(low_table, _mm_and_si128(v, nibble));
  const __m128i high = _mm_shuffle_epi8(high_table, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
  const __m128i none = _mm_cmpeq_epi8(_mm_and_si128(low, high), _mm_setzero_si128());
  return ~static_cast<unsigned>(_mm_movemask_epi8(none)) & 0xFFFFU;
}

template <unsigned (*kTokenMask)(__m128i)>
__attribute__((always_inline)) inline void ClassifyVector(const unsigned char* p, size_t n, const MarkedBytes& m, uint64_t* token_bits,
                           uint64_t* marked_bits) {
  size_t at = 0;
  size_t w = 0;
  for (; n - at >= 64; at += 64, ++w) {
    uint64_t tokens = 0;
    uint64_t marked = 0;
    for (size_t k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 16 * k));
      tokens |= static_cast<uint64_t>(kTokenMask(v)) << (16 * k);
      marked |= static_cast<uint64_t>(MarkedMask(v, m)) << (16 * k);
    }
    token_bits[w] = tokens;
    marked_bits[w] = marked;
  }
  if (at < n) ClassifyWordScalar(p + at, n - at, m, &token_bits[w], &marked_bits[w]);
}

__attribute__((target("sse2"))) void ClassifySse2(const unsigned char* p, size_t n, const MarkedBytes& m,
                                                  uint64_t* token_bits, uint64_t* marked_bits) {
  ClassifyVector<TokenMaskSse2>(p, n, m, token_bits, marked_bits);
}

__attribute__((target("ssse3"))) void ClassifySsse3(const unsigned char* p, size_t n, const MarkedBytes& m,
                                                   uint64_t* token_bits, uint64_t* marked_bits) {
  ClassifyVector<TokenMaskSsse3>(p, n, m, token_bits, marked_bits);
}

#endif

bool Supports(ClassifierPath path) {
  switch (path) {
    case ClassifierPath::kScalar:
      return true;
#if defined(GW_CLASSIFIER_X86)
    case ClassifierPath::kSse2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("sse2");
    case ClassifierPath::kSsse3:
      __builtin_cpu_init();
      return __builtin_cpu_supports("ssse3");
#endif
    default:
      return false;
  }
}

// The path in use, chosen on the first classification.
ClassifierPath active_path = ClassifierPath::kScalar;
bool active_path_chosen = false;

}  // namespace

ClassifierPath BestClassifierPath() {
  for (ClassifierPath path : {ClassifierPath::kSsse3, ClassifierPath::kSse2})
    if (Supports(path)) return path;
  return ClassifierPath::kScalar;
}

ClassifierPath ActiveClassifierPath() {
  if (!active_path_chosen) {
    active_path = BestClassifierPath();
    // The test and benchmark hook: a path named in the environment, when
    // the processor has it.
    if (const char* named = std::getenv(kClassifierPathVariable); named != nullptr) {
      const std::string_view name(named);
      if (name == "scalar") active_path = ClassifierPath::kScalar;
      if (name == "sse2" && Supports(ClassifierPath::kSse2)) active_path = ClassifierPath::kSse2;
    }
    active_path_chosen = true;
  }
  return active_path;
}

ClassifierPath UseClassifierPath(ClassifierPath path) {
  active_path = Supports(path) ? path : BestClassifierPath();
  active_path_chosen = true;
  return active_path;
}

void ClassifyTokenBytesBy(ClassifierPath path, const unsigned char* p, size_t n, const MarkedBytes& marks,
                          uint64_t* token_bits, uint64_t* marked_bits) {
  switch (path) {
#if defined(GW_CLASSIFIER_X86)
    case ClassifierPath::kSsse3:
      return ClassifySsse3(p, n, marks, token_bits, marked_bits);
    case ClassifierPath::kSse2:
      return ClassifySse2(p, n, marks, token_bits, marked_bits);
#endif
    default:
      return ClassifyScalar(p, n, marks, token_bits, marked_bits);
  }
}

void ClassifyTokenBytes(const unsigned char* p, size_t n, const MarkedBytes& marks, uint64_t* token_bits,
                        uint64_t* marked_bits) {
  ClassifyTokenBytesBy(ActiveClassifierPath(), p, n, marks, token_bits, marked_bits);
}

}  // namespace common
