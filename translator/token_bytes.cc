#include "translator/token_bytes.h"

#include <string>

#include "common/charset.h"

#if defined(__x86_64__) || defined(__i386__)
#define TRANSLATOR_TOKEN_BYTES_SSSE3 1
#include <immintrin.h>
#endif

namespace translator {
namespace {

// The table follows the shared character rules.
std::array<unsigned char, 256> MakeTokenByteUpper() {
  std::array<unsigned char, 256> t{};
  std::string all(256, '\0');
  for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
  std::string upper = common::UpcaseUmlaut(all);
  for (int c = 0; c < 256; ++c)
    if (common::IsTokenChar(static_cast<unsigned char>(c)))
      t[c] = static_cast<unsigned char>(upper[c]);
  return t;
}

#if defined(TRANSLATOR_TOKEN_BYTES_SSSE3)

// The token characters by their two halves: a byte is one when the entry of
// its low half and the entry of its high half share a bit. Each bit stands
// for a set of low halves within the rows that carry it:
//   1: 0-A in rows 3, 5, 7 (digits and ":", P-Z, p-z)
//   2: 1-F in rows 4 and 6 (A-O, a-o)
//   4: E-F in row 5 (^ _)
//   8: C in row 7 (|)
//  16: 1 3 4 5 6 8 B C D E in row 2 (! # $ % & ( + , - .)
//  32: 1 4 E in row 8 (ü ä Ä)
//  64: 4 9 A in row 9 (ö Ö Ü)
// 128: 1 in row E (ß)
// The tests hold this against the shared definition for every byte value.
// Sixteen bytes: their upper case into `upper`, their bits into the low 16
// bits of `token_bits` and `marks`.
__attribute__((target("ssse3"), always_inline)) inline void Classify16(
    const unsigned char* from, unsigned char* upper, uint64_t& token_bits, uint64_t& marks) {
  const __m128i by_low_half =
      _mm_setr_epi8(1, -77, 3, 19, 115, 19, 19, 3, 19, 67, 67, 18, 26, 18, 54, 6);
  const __m128i by_high_half = _mm_setr_epi8(0, 0, 16, 1, 2, 5, 2, 9, 32, 64, 0, 0, 0, 0, -128, 0);
  const __m128i halves = _mm_set1_epi8(0x0F);
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i low = _mm_and_si128(x, halves);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(x, 4), halves);
  const __m128i separator = _mm_cmpeq_epi8(
      _mm_and_si128(_mm_shuffle_epi8(by_low_half, low), _mm_shuffle_epi8(by_high_half, high)),
      _mm_setzero_si128());
  // a-z down by 32; ä ö ü up to Ä Ö Ü.
  const __m128i from_a = _mm_sub_epi8(x, _mm_set1_epi8('a'));
  const __m128i small = _mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a);
  __m128i delta = _mm_and_si128(small, _mm_set1_epi8(-32));
  delta = _mm_or_si128(delta, _mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x84))),
                                            _mm_set1_epi8(0x8E - 0x84)));
  delta = _mm_or_si128(delta, _mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x94))),
                                            _mm_set1_epi8(0x99 - 0x94)));
  delta = _mm_or_si128(delta, _mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0x81))),
                                            _mm_set1_epi8(0x9A - 0x81)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(upper),
                   _mm_andnot_si128(separator, _mm_add_epi8(x, delta)));
  token_bits = ~static_cast<uint64_t>(_mm_movemask_epi8(separator)) & 0xFFFF;
  const __m128i mark = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('(')),
                                    _mm_cmpeq_epi8(x, _mm_set1_epi8('#')));
  marks = static_cast<uint64_t>(_mm_movemask_epi8(mark));
}

// The same on 32 bytes, with the tables in both halves of the register,
// since the look-up works on each half alone.
__attribute__((target("avx2"), always_inline)) inline void Classify32(
    const unsigned char* from, unsigned char* upper, uint64_t& token_bits, uint64_t& marks) {
  const __m256i by_low_half =
      _mm256_setr_epi8(1, -77, 3, 19, 115, 19, 19, 3, 19, 67, 67, 18, 26, 18, 54, 6,
                       1, -77, 3, 19, 115, 19, 19, 3, 19, 67, 67, 18, 26, 18, 54, 6);
  const __m256i by_high_half =
      _mm256_setr_epi8(0, 0, 16, 1, 2, 5, 2, 9, 32, 64, 0, 0, 0, 0, -128, 0,
                       0, 0, 16, 1, 2, 5, 2, 9, 32, 64, 0, 0, 0, 0, -128, 0);
  const __m256i halves = _mm256_set1_epi8(0x0F);
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  const __m256i low = _mm256_and_si256(x, halves);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), halves);
  const __m256i separator = _mm256_cmpeq_epi8(
      _mm256_and_si256(_mm256_shuffle_epi8(by_low_half, low),
                       _mm256_shuffle_epi8(by_high_half, high)),
      _mm256_setzero_si256());
  const __m256i from_a = _mm256_sub_epi8(x, _mm256_set1_epi8('a'));
  const __m256i small = _mm256_cmpeq_epi8(_mm256_min_epu8(from_a, _mm256_set1_epi8(25)), from_a);
  __m256i delta = _mm256_and_si256(small, _mm256_set1_epi8(-32));
  delta = _mm256_or_si256(
      delta, _mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(0x84))),
                              _mm256_set1_epi8(0x8E - 0x84)));
  delta = _mm256_or_si256(
      delta, _mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(0x94))),
                              _mm256_set1_epi8(0x99 - 0x94)));
  delta = _mm256_or_si256(
      delta, _mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(0x81))),
                              _mm256_set1_epi8(0x9A - 0x81)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(upper),
                      _mm256_andnot_si256(separator, _mm256_add_epi8(x, delta)));
  token_bits = ~static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(separator))) &
               0xFFFFFFFF;
  const __m256i mark = _mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('(')),
                                       _mm256_cmpeq_epi8(x, _mm256_set1_epi8('#')));
  marks = static_cast<uint32_t>(_mm256_movemask_epi8(mark));
}

// Groups of 64 bytes, 16 or 32 at a time.
__attribute__((target("ssse3"))) void ClassifyGroups16(const unsigned char* from, size_t groups,
                                                       const ClassifiedBytes& to) {
  for (size_t g = 0; g < groups; ++g) {
    uint64_t token_bits = 0, marks = 0;
    for (size_t part = 0; part < 4; ++part) {
      uint64_t t, m;
      Classify16(from + g * 64 + part * 16, to.upper + g * 64 + part * 16, t, m);
      token_bits |= t << (part * 16);
      marks |= m << (part * 16);
    }
    to.token_bits[g] = token_bits;
    to.marks[g] = marks;
  }
}

__attribute__((target("avx2"))) void ClassifyGroups32(const unsigned char* from, size_t groups,
                                                      const ClassifiedBytes& to) {
  for (size_t g = 0; g < groups; ++g) {
    uint64_t t0, m0, t1, m1;
    Classify32(from + g * 64, to.upper + g * 64, t0, m0);
    Classify32(from + g * 64 + 32, to.upper + g * 64 + 32, t1, m1);
    to.token_bits[g] = t0 | t1 << 32;
    to.marks[g] = m0 | m1 << 32;
  }
}

bool Supports(VectorWidth width) {
  __builtin_cpu_init();
  return width == VectorWidth::k16 ? __builtin_cpu_supports("ssse3")
                                   : __builtin_cpu_supports("avx2");
}

const bool kHas16 = Supports(VectorWidth::k16);
const bool kHas32 = Supports(VectorWidth::k32);

#endif

}  // namespace

const std::array<unsigned char, 256> kTokenByteUpper = MakeTokenByteUpper();

void ClassifyTokenBytesOneByOne(const unsigned char* from, size_t size, const ClassifiedBytes& to) {
  // Through locals, which the byte stores cannot be taken to change.
  const std::array<unsigned char, 256>& table = kTokenByteUpper;
  unsigned char* upper = to.upper;
  for (size_t i = 0; i <= size; i += 64) {
    uint64_t token_bits = 0, marks = 0;
    size_t n = size - i < 64 ? size - i : 64;
    for (size_t j = 0; j < n; ++j) {
      unsigned char c = from[i + j];
      unsigned char u = table[c];
      upper[i + j] = u;
      token_bits |= static_cast<uint64_t>(u != 0) << j;
      marks |= static_cast<uint64_t>(c == '(' || c == '#') << j;
    }
    to.token_bits[i / 64] = token_bits;
    to.marks[i / 64] = marks;
  }
}

bool ClassifyTokenBytesInVectors(VectorWidth width, const unsigned char* from, size_t size,
                                 const ClassifiedBytes& to) {
#if defined(TRANSLATOR_TOKEN_BYTES_SSSE3)
  if (!(width == VectorWidth::k16 ? kHas16 : kHas32)) return false;
  size_t groups = size / 64;
  if (width == VectorWidth::k16) {
    ClassifyGroups16(from, groups, to);
  } else {
    ClassifyGroups32(from, groups, to);
  }
  size_t done = groups * 64;
  ClassifyTokenBytesOneByOne(from + done, size - done,
                             {to.upper + done, to.token_bits + groups, to.marks + groups});
  return true;
#else
  (void)width, (void)from, (void)size, (void)to;
  return false;
#endif
}

void ClassifyTokenBytes(const unsigned char* from, size_t size, const ClassifiedBytes& to) {
  if (!ClassifyTokenBytesInVectors(VectorWidth::k32, from, size, to) &&
      !ClassifyTokenBytesInVectors(VectorWidth::k16, from, size, to))
    ClassifyTokenBytesOneByOne(from, size, to);
}

}  // namespace translator
