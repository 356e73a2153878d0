// The rule table: the names of the source's rules in source order, as the
// first pass collects them, with an index for finding a name quickly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace translator {

/// How many rule names the table holds.
inline constexpr size_t kRuleTableSize = 2000;
/// How many characters of a rule name the table keeps.
inline constexpr size_t kMaxRuleNameLength = 20;

/// One stored rule name: its first 20 characters.
struct RuleName {
  /// The kept characters, followed by zeros up to the 20th.
  char text[kMaxRuleNameLength] = {};
  /// How many characters are kept, 0..20.
  unsigned char length = 0;

  std::string_view view() const { return std::string_view(text, length); }
};

/// The rule names of one run. Entry k (1..count) is the k-th rule of the
/// source. Fixed in size: nothing is allocated per rule.
struct RuleTable {
  /// Entries 1..kRuleTableSize live in slots 0..kRuleTableSize - 1.
  std::array<RuleName, kRuleTableSize> names;
  /// The number of rules stored, 0..2000.
  int16_t count = 0;
  /// Open-addressing index over the stored names: each slot holds 0 (free)
  /// or the number k of the first entry that bears a name, so a lookup
  /// costs a few comparisons instead of a scan of the whole table.
  std::array<int16_t, 8192> index{};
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
