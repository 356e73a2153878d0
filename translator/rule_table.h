// The rule table: the names of the source's rules in source order, as the
// first pass collects them, with an index for finding a name quickly.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "translator/token_bytes.h"

namespace translator {

/// How many rule names the table holds.
inline constexpr size_t kRuleTableSize = 2000;
/// How many characters of a rule name the table keeps.
inline constexpr size_t kMaxRuleNameLength = 20;
/// Bytes that RuleKeyInBuffer may read from its text, whatever the length.
inline constexpr size_t kRuleKeyReach = 24;

/// One stored rule name: its first 20 characters.
struct RuleName {
  /// The kept characters, followed by zeros up to the 20th.
  char text[kMaxRuleNameLength] = {};
  /// How many characters are kept, 0..20.
  unsigned char length = 0;

  std::string_view view() const { return std::string_view(text, length); }
};

/// A name of at most 20 characters as an index compares it: three words
/// and the length, so that two names are compared in a few operations.
struct RuleKey {
  /// Characters 1-8 and 9-16, zero-padded.
  uint64_t head[2] = {0, 0};
  /// Characters 17-20, zero-padded, and above them the length.
  uint64_t tail = 0;
};

/// A key that stands for no name: its length byte is beyond 20.
inline constexpr RuleKey kNoRuleKey = {{0, 0}, ~uint64_t{0}};

/// For each length 0..20, the masks that keep a name's characters of the
/// three words read from its text (the third one four bytes long), in
/// memory order whatever the byte order.
struct RuleKeyMasks {
  uint64_t keep[kMaxRuleNameLength + 1][2];
  uint32_t keep_tail[kMaxRuleNameLength + 1];
};

constexpr RuleKeyMasks MakeRuleKeyMasks() {
  RuleKeyMasks m{};
  auto within = [](size_t length, size_t from, size_t size) {
    return length <= from ? 0 : length - from >= size ? size : length - from;
  };
  for (size_t length = 0; length <= kMaxRuleNameLength; ++length) {
    m.keep[length][0] = kLeadingBytes[within(length, 0, 8)];
    m.keep[length][1] = kLeadingBytes[within(length, 8, 8)];
    std::array<unsigned char, 4> tail{};
    for (size_t i = 0; i < within(length, 16, 4); ++i) tail[i] = 0xFF;
    m.keep_tail[length] = std::bit_cast<uint32_t>(tail);
  }
  return m;
}

inline constexpr RuleKeyMasks kRuleKeyMasks = MakeRuleKeyMasks();

/// The key of the `length` characters (at most 20) at `text`, of which at
/// least kRuleKeyReach bytes may be read (a token's buffer has the room).
inline RuleKey RuleKeyInBuffer(const char* text, size_t length) {
  // Masks from a table rather than tests of the length, which would be hard
  // to foresee: names of 7, 8 and 9 characters come mixed.
  uint64_t a, b;
  uint32_t c;
  std::memcpy(&a, text, 8);
  std::memcpy(&b, text + 8, 8);
  std::memcpy(&c, text + 16, 4);
  RuleKey key;
  key.head[0] = a & kRuleKeyMasks.keep[length][0];
  key.head[1] = b & kRuleKeyMasks.keep[length][1];
  key.tail = (c & kRuleKeyMasks.keep_tail[length]) | uint64_t{length} << 56;
  return key;
}

/// The key of a name of at most 20 characters.
RuleKey RuleKeyOf(std::string_view name);

/// 0 when the keys stand for the same name, else another value.
inline uint64_t RuleKeyDifference(const RuleKey& x, const RuleKey& y) {
  return (x.head[0] ^ y.head[0]) | (x.head[1] ^ y.head[1]) | (x.tail ^ y.tail);
}

/// An index from names of at most 20 characters to numbers, for the rule
/// table and for the references of the second pass. Open addressing, at
/// most a quarter full, so that a look-up mostly costs one slot and one
/// key. Fixed in size.
struct NameIndex {
  /// How many names it holds.
  static constexpr size_t kCapacity = 2048;
  /// It has 2 to the power of this many slots.
  static constexpr size_t kSlotBits = 13;
  static_assert((size_t{1} << kSlotBits) >= 4 * kCapacity);

  /// The names held, 0..kCapacity.
  size_t count = 0;
  /// Name e (1..count) and its number are in slot e of these; slot 0 holds
  /// a key of no name, so that a free slot (0) compares unequal without a
  /// test of its own.
  std::array<RuleKey, kCapacity + 1> keys{kNoRuleKey};
  std::array<int16_t, kCapacity + 1> numbers{};
  /// Each slot holds 0 (free) or the e of a name.
  std::array<int16_t, size_t{1} << kSlotBits> slots{};
};

/// The slot where a look-up of `key` begins: the top bits of a product,
/// which all of the key's bits reach.
inline size_t NameIndexHome(const RuleKey& key) {
  uint64_t h = key.head[0] + key.head[1] * 0x9E3779B97F4A7C15ull + key.tail * 0xC4CEB9FE1A85EC53ull;
  return static_cast<size_t>((h * 0xFF51AFD7ED558CCDull) >> (64 - NameIndex::kSlotBits));
}

/// The slot that holds `key`, or the free slot where it would go.
inline size_t NameIndexSlot(const NameIndex& index, const RuleKey& key) {
  constexpr size_t kMask = (size_t{1} << NameIndex::kSlotBits) - 1;
  size_t slot = NameIndexHome(key);
  for (;;) {
    int e = index.slots[slot];
    // One test for both ends of the search, a free slot and the name:
    // which of them ends it is hard to foresee.
    uint64_t go_on = RuleKeyDifference(index.keys[static_cast<size_t>(e)], key) &
                     (uint64_t{0} - static_cast<uint64_t>(e != 0));
    if (go_on == 0) return slot;
    slot = (slot + 1) & kMask;
  }
}

/// The number of the name, 0 when the index does not hold it.
inline int FindName(const NameIndex& index, const RuleKey& key) {
  return index.numbers[static_cast<size_t>(index.slots[NameIndexSlot(index, key)])];
}

/// Adds the name with its number (not 0) unless the index holds it already
/// or is full; true when it was added.
bool AddName(NameIndex& index, const RuleKey& key, int number);

/// Empties the index.
void ClearNames(NameIndex& index);

/// The rule names of one run. Entry k (1..count) is the k-th rule of the
/// source. Fixed in size: nothing is allocated per rule.
struct RuleTable {
  /// Entries 1..kRuleTableSize live in slots 0..kRuleTableSize - 1.
  std::array<RuleName, kRuleTableSize> names;
  /// The number of rules stored, 0..2000.
  int16_t count = 0;
  /// Each name stored, with the number k of the first entry that bears it.
  NameIndex index;
};

/// Empties the table.
void ClearRules(RuleTable& table);

/// Stores the first 20 characters of `name` as the next entry. False, and
/// nothing stored, when the table is full.
bool AddRule(RuleTable& table, std::string_view name);

/// The number k of the first entry equal to `name` (same length, same
/// characters), 0 when there is none. A name of more than 20 characters
/// equals no entry.
int FindRule(const RuleTable& table, std::string_view name);

}  // namespace translator
