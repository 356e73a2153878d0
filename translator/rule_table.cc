// SPDX-License-Identifier: MIT
#include "translator/rule_table.h"

#include <string>

#include "translator/kinds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "translator/compiled_grammar.h"
#include "translator/vocabulary.h"

namespace translator {
namespace {

static_assert(kNameIndexSlots >= 2 * (kRuleTableSize + kWordClasses.size()));
static_assert(kMaxRuleNameLength == 20 && std::has_single_bit(kNameIndexSlots));
// Every word class is a name the index can hold.
static_assert(std::ranges::all_of(kWordClasses, [](std::string_view name) {
  return !name.empty() && name.size() <= kMaxRuleNameLength;
}));
static_assert(sizeof(Token::text) >= sizeof(NameKey::words));

// The bits of a slot's position.
constexpr int kSlotBits = std::countr_zero(kNameIndexSlots);

// Per length 0..20, the bytes of the three numbers of a key that a name of
// that length fills.
constexpr std::array<NameKey, kMaxRuleNameLength + 1> kKeyMasks = [] {
  std::array<NameKey, kMaxRuleNameLength + 1> masks{};
  for (size_t length = 0; length <= kMaxRuleNameLength; ++length)
    for (size_t i = 0; i < length; ++i) masks[length].words[i / 8] |= uint64_t{0xFF} << (8 * (i % 8));
  return masks;
}();

// The key of the `length` (at most 20) characters at `text`, where 24 bytes
// can be read: they are read as three whole numbers, and the bytes past the
// name masked off.
NameKey KeyOfPadded(const char* text, size_t length) {
  NameKey key;
  std::memcpy(key.words, text, sizeof key.words);
  for (size_t i = 0; i < 3; ++i) key.words[i] &= kKeyMasks[length].words[i];
  key.words[2] |= static_cast<uint64_t>(length) << 32;
  return key;
}

// The key of a name of at most 20 characters in a buffer of any size.
NameKey KeyOf(std::string_view name) {
  char text[sizeof(NameKey::words)] = {};
  std::memcpy(text, name.data(), name.size());
  return KeyOfPadded(text, name.size());
}

// Where the search for `key` begins: the top bits of a product of its
// three numbers.
size_t HomeSlot(const NameKey& key) {
  const uint64_t hash = (key.words[0] * 0x9E3779B97F4A7C15ull) ^
                        (key.words[1] * 0xC2B2AE3D27D4EB4Full) ^ key.words[2];
  return static_cast<size_t>((hash * 0xFF51AFD7ED558CCDull) >> (64 - kSlotBits));
}

// The slot that holds `key`, or the free slot where it would go.
size_t SlotOf(const RuleTable& table, const NameKey& key) {
  size_t slot = HomeSlot(key);
  while (table.index[slot].number != 0 && !(table.index[slot].key == key))
    slot = (slot + 1) & (kNameIndexSlots - 1);
  return slot;
}

int ReportUndefinedRule(const Token& name, common::DiagnosticSink& report) {
  Report(report, Kind::kUndefinedRule, {name.offset, static_cast<uint32_t>(name.length)}, {std::string(name.view())});
  return kStartRuleNumber;
}

}  // namespace

RuleTable::RuleTable() { ClearRules(*this); }

void ClearRules(RuleTable& table) {
  table.count = 0;
  table.index.fill(NameSlot{});
  for (size_t c = 1; c <= kWordClasses.size(); ++c) {
    const NameKey key = KeyOf(kWordClasses[c - 1]);
    table.index[SlotOf(table, key)] = {key, static_cast<int16_t>(WordClassRuleNumber(static_cast<int>(c)))};
  }
}

bool AddRule(RuleTable& table, std::string_view name) {
  if (table.count >= static_cast<int16_t>(kRuleTableSize)) return false;
  const std::string_view kept = name.substr(0, kMaxRuleNameLength);
  ++table.count;
  // Of two rules of one name the first is found, and a rule hides the word
  // class of its name.
  const NameKey key = KeyOf(kept);
  NameSlot& slot = table.index[SlotOf(table, key)];
  const bool free_or_word_class = slot.number < SourceRuleNumber(1);
  if (free_or_word_class) slot = {key, static_cast<int16_t>(SourceRuleNumber(table.count))};
  return true;
}

int FindRuleNumber(const RuleTable& rules, std::string_view name) {
  if (name.size() > kMaxRuleNameLength) return 0;
  return rules.index[SlotOf(rules, KeyOf(name))].number;
}

int FindRuleNumber(const RuleTable& rules, const Token& name) {
  if (name.length > kMaxRuleNameLength) return 0;
  // The token's room behind its characters lets the key be read whole.
  return rules.index[SlotOf(rules, KeyOfPadded(name.text, name.length))].number;
}

int ResolveRuleNumber(const RuleTable& rules, const Token& name, common::DiagnosticSink& report) {
  const int number = FindRuleNumber(rules, name);
  return number != 0 ? number : ReportUndefinedRule(name, report);
}

}  // namespace translator
