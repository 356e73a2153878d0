// SPDX-License-Identifier: MIT
// The rule table: the rules of the source as the first pass collects them,
// counted in source order, and the one index by which a reference finds the
// number of the rule or word class that it names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/diagnostics.h"
#include "common/writer.h"
#include "translator/token_reader.h"

namespace translator {

/// How many rules the table holds.
inline constexpr size_t kRuleTableSize = 2000;
/// How many characters of a rule name the table keeps.
inline constexpr size_t kMaxRuleNameLength = 20;

/// A name of at most 20 characters as three numbers, compared and hashed
/// at once: characters 0-7 and 8-15 (the first in the lowest byte), then
/// characters 16-19 with the length above them; zeros past the name's end.
struct NameKey {
  uint64_t words[3] = {};

  bool operator==(const NameKey&) const = default;
};

/// One slot of the name index.
struct NameSlot {
  /// The name the slot holds.
  NameKey key;
  /// 0 for a free slot, else the number a reference to the name resolves
  /// to: that of the first source rule of the name, or a word class's.
  int16_t number = 0;
};

/// Slots of the name index, a power of two: at most half of them taken.
inline constexpr size_t kNameIndexSlots = 4096;

/// The rules of one run: rule k (1..count) is the k-th rule of the source.
/// Fixed in size: nothing is allocated per rule.
struct RuleTable {
  /// Starts empty: no rule, the word classes in the index.
  RuleTable();

  /// The number of rules stored, 0..2000.
  int16_t count = 0;
  /// The index of every name that a reference resolves by: the first
  /// source rule of each name and the word classes that no source rule
  /// hides. Open addressing, each name in the slot with it, so that a
  /// reference is found with one look at memory.
  std::array<NameSlot, kNameIndexSlots> index;
};

/// Empties the table: no rule, the word classes in the index.
void ClearRules(RuleTable& table);

/// Stores the next rule of the source under the first 20 characters of
/// its `name`: a reference of those characters finds it unless an earlier
/// rule has the same ones. False, and nothing stored, when the table is
/// full.
bool AddRule(RuleTable& table, std::string_view name);

/// The number that a reference to `name` resolves to, as ResolveRuleNumber
/// gives it, but 0 and no message for a name that is neither a source rule
/// nor a word class.
int FindRuleNumber(const RuleTable& rules, std::string_view name);

/// FindRuleNumber for the name of a token, read from the token's own
/// buffer without a copy.
int FindRuleNumber(const RuleTable& rules, const Token& name);

/// The number of the rule that `name` refers to: the first source rule of
/// that name (its first 20 characters stored, so a longer name finds
/// none), else the word class of that name, else the start rule's number 1
/// after the console line "Regel NAME nicht definiert.".
int ResolveRuleNumber(const RuleTable& rules, const Token& name, common::DiagnosticSink& report);

}  // namespace translator
