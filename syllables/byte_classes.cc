#include "syllables/byte_classes.h"

#include <array>

#include "common/charset.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SYLLABLES_NIBBLE_CLASSIFIER 1
#include <immintrin.h>
#endif

namespace syllables {
namespace {

constexpr unsigned char kEndOfFileMark = 26;

struct ClassTable {
  std::array<CharClass, 256> of{};
  ClassTable() {
    for (int c = 0; c < 256; ++c)
      of[c] = common::IsTokenChar(static_cast<unsigned char>(c)) ? kTokenChar : kSeparator;
    of[kEndOfFileMark] = kEndOfText;
  }
};

#if SYLLABLES_NIBBLE_CLASSIFIER

// The token characters by their two halves: a byte is one when
// low[its low four bits] & high[its high four bits] is not 0. Each
// different set of low halves that some high half takes gets a bit of its
// own; that works while there are at most eight such sets.
struct NibbleTables {
  /// For each low half, the bits of the sets that hold it.
  alignas(16) unsigned char low[16] = {};
  /// For each high half, the bit of its set (0 when no byte with it is a
  /// token character).
  alignas(16) unsigned char high[16] = {};
  /// False when the character set needs more than eight bits.
  bool usable = true;

  NibbleTables() {
    const CharClass* const cls = CharClasses();
    unsigned sets[8] = {};
    int count = 0;
    for (int h = 0; h < 16; ++h) {
      unsigned lows = 0;
      for (int l = 0; l < 16; ++l)
        if (cls[16 * h + l] == kTokenChar) lows |= 1u << l;
      if (lows == 0) continue;
      int bit = 0;
      while (bit < count && sets[bit] != lows) ++bit;
      if (bit == count) {
        if (count == 8) {
          usable = false;
          return;
        }
        sets[count++] = lows;
      }
      high[h] = static_cast<unsigned char>(1u << bit);
    }
    for (int l = 0; l < 16; ++l)
      for (int bit = 0; bit < count; ++bit)
        if (sets[bit] & (1u << l)) low[l] = static_cast<unsigned char>(low[l] | 1u << bit);
  }
};

const NibbleTables& Nibbles() {
  static const NibbleTables tables;
  return tables;
}

// The tables, once ChooseClassifier has chosen ClassifyByNibbles.
const NibbleTables* chosen_tables = nullptr;

__attribute__((target("ssse3"))) BlockMasks ClassifyByNibbles(const unsigned char* p) {
  const NibbleTables& t = *chosen_tables;
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(t.low));
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(t.high));
  const __m128i halves = _mm_set1_epi8(0x0F);
  __m128i x[4];
  uint64_t other = 0;
  for (int i = 0; i < 4; ++i) {
    x[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + static_cast<ptrdiff_t>(16) * i));
    const __m128i lo = _mm_shuffle_epi8(low, _mm_and_si128(x[i], halves));
    const __m128i hi = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(x[i], 4), halves));
    const __m128i none = _mm_cmpeq_epi8(_mm_and_si128(lo, hi), _mm_setzero_si128());
    other |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(none))} << (16 * i);
  }
  BlockMasks m;
  m.token = ~other;
  m.stop = m.token;
  // A ^Z is rare: its bits are gathered only when the block holds one.
  const __m128i mark = _mm_set1_epi8(static_cast<char>(kEndOfFileMark));
  const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x[0], mark), _mm_cmpeq_epi8(x[1], mark)),
                                   _mm_or_si128(_mm_cmpeq_epi8(x[2], mark), _mm_cmpeq_epi8(x[3], mark)));
  if (_mm_movemask_epi8(any) != 0) {
    for (int i = 0; i < 4; ++i)
      m.stop |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x[i], mark)))} << (16 * i);
  }
  return m;
}

#endif

BlockMasks ClassifyEachByte(const unsigned char* p) { return ClassifyBytes(p, 64); }

using Classifier = BlockMasks (*)(const unsigned char*);

Classifier ChooseClassifier() {
#if SYLLABLES_NIBBLE_CLASSIFIER
  if (__builtin_cpu_supports("ssse3") && Nibbles().usable) {
    chosen_tables = &Nibbles();
    return ClassifyByNibbles;
  }
#endif
  return ClassifyEachByte;
}

}  // namespace

const CharClass* CharClasses() {
  static const ClassTable table;
  return table.of.data();
}

BlockMasks ClassifyBlock(const unsigned char* p) {
  static const Classifier classify = ChooseClassifier();
  return classify(p);
}

BlockMasks ClassifyBytes(const unsigned char* p, size_t n) {
  const CharClass* const cls = CharClasses();
  BlockMasks m;
  for (size_t i = 0; i < n && i < 64; ++i) {
    const CharClass c = cls[p[i]];
    m.token |= uint64_t{c == kTokenChar} << i;
    m.stop |= uint64_t{c != kSeparator} << i;
  }
  return m;
}

}  // namespace syllables
