#include "translator/rule_table.h"

#include <cstring>

namespace translator {

static_assert(NameIndex::kCapacity >= kRuleTableSize);

RuleKey RuleKeyOf(std::string_view name) {
  char padded[kRuleKeyReach] = {};
  std::memcpy(padded, name.data(), name.size());
  return RuleKeyInBuffer(padded, name.size());
}

bool AddName(NameIndex& index, const RuleKey& key, int number) {
  if (index.count >= NameIndex::kCapacity) return false;
  size_t slot = NameIndexSlot(index, key);
  if (index.slots[slot] != 0) return false;
  size_t e = ++index.count;
  index.keys[e] = key;
  index.numbers[e] = static_cast<int16_t>(number);
  index.slots[slot] = static_cast<int16_t>(e);
  return true;
}

void ClearNames(NameIndex& index) {
  index.count = 0;
  index.slots.fill(0);
}

void ClearRules(RuleTable& table) {
  table.count = 0;
  ClearNames(table.index);
}

bool AddRule(RuleTable& table, std::string_view name) {
  if (table.count >= static_cast<int16_t>(kRuleTableSize)) return false;
  name = name.substr(0, kMaxRuleNameLength);
  RuleName& entry = table.names[table.count];
  entry = RuleName{};
  std::memcpy(entry.text, name.data(), name.size());
  entry.length = static_cast<unsigned char>(name.size());
  ++table.count;
  // Of two rules of one name the first is found: a later one is not indexed.
  AddName(table.index, RuleKeyOf(name), table.count);
  return true;
}

int FindRule(const RuleTable& table, std::string_view name) {
  if (name.size() > kMaxRuleNameLength) return 0;
  return FindName(table.index, RuleKeyOf(name));
}

}  // namespace translator
