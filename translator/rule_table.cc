// SPDX-License-Identifier: MIT
#include "translator/rule_table.h"

#include <cstring>

#include "translator/compiled_grammar.h"
#include "translator/vocabulary.h"

namespace translator {
namespace {

static_assert(kNameIndexSlots >= 4 * (kRuleTableSize + kWordClassSlots));

RuleName NameOf(std::string_view name) {
  RuleName stored;
  std::memcpy(stored.text, name.data(), name.size());
  stored.length = static_cast<unsigned char>(name.size());
  return stored;
}

bool SameName(const RuleName& a, const RuleName& b) {
  return a.length == b.length && std::memcmp(a.text, b.text, kMaxRuleNameLength) == 0;
}

// The word classes' names as the table stores names.
const std::array<RuleName, kWordClassSlots> kWordClassNames = [] {
  std::array<RuleName, kWordClassSlots> names;
  for (size_t c = 0; c < kWordClassSlots; ++c) names[c] = NameOf(kWordClassTable[c]);
  return names;
}();

// The name that `number` (from the index) stands for.
const RuleName& NameOfNumber(const RuleTable& table, int number) {
  if (number >= SourceRuleNumber(1))
    return table.names[static_cast<size_t>(number - SourceRuleNumber(1))];
  return kWordClassNames[static_cast<size_t>(number - WordClassRuleNumber(1))];
}

// Where the search for `name` begins: the top bits of a product of its
// characters, taken as three numbers.
size_t HomeSlot(const RuleName& name) {
  static_assert(kMaxRuleNameLength == 20 && kNameIndexSlots == 1 << 13);
  uint64_t first, second;
  uint32_t last;
  std::memcpy(&first, name.text, 8);
  std::memcpy(&second, name.text + 8, 8);
  std::memcpy(&last, name.text + 16, 4);
  const uint64_t hash = (first * 0x9E3779B97F4A7C15ull) ^ (second * 0xC2B2AE3D27D4EB4Full) ^ last;
  return static_cast<size_t>((hash * 0xFF51AFD7ED558CCDull) >> (64 - 13));
}

// The slot that holds `name`, or the free slot where it would go.
size_t SlotOf(const RuleTable& table, const RuleName& name) {
  size_t slot = HomeSlot(name);
  while (table.index[slot] != 0 && !SameName(NameOfNumber(table, table.index[slot]), name))
    slot = (slot + 1) & (kNameIndexSlots - 1);
  return slot;
}

int ReportUndefinedRule(std::string_view name, common::Writer& console) {
  console.Write("Regel ");
  console.Write(name);
  console.Write(" nicht definiert.");
  console.EndLine();
  return kStartRuleNumber;
}

}  // namespace

RuleTable::RuleTable() { ClearRules(*this); }

void ClearRules(RuleTable& table) {
  table.count = 0;
  table.index.fill(0);
  // The empty ninth slot of the word classes matches nothing.
  for (size_t c = 1; c < kWordClassSlots; ++c) {
    const int number = WordClassRuleNumber(static_cast<int>(c));
    table.index[SlotOf(table, kWordClassNames[c - 1])] = static_cast<int16_t>(number);
  }
}

bool AddRule(RuleTable& table, std::string_view name) {
  if (table.count >= static_cast<int16_t>(kRuleTableSize)) return false;
  const RuleName stored = NameOf(name.substr(0, kMaxRuleNameLength));
  table.names[static_cast<size_t>(table.count)] = stored;
  ++table.count;
  // Of two rules of one name the first is found, and a rule hides the word
  // class of its name.
  int16_t& slot = table.index[SlotOf(table, stored)];
  const bool free_or_word_class = slot < SourceRuleNumber(1);
  if (free_or_word_class) slot = static_cast<int16_t>(SourceRuleNumber(table.count));
  return true;
}

int ResolveRuleNumber(const RuleTable& rules, std::string_view name, common::Writer& console) {
  if (name.size() <= kMaxRuleNameLength) {
    const int number = rules.index[SlotOf(rules, NameOf(name))];
    if (number != 0) return number;
  }
  return ReportUndefinedRule(name, console);
}

}  // namespace translator
