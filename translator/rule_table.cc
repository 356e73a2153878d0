#include "translator/rule_table.h"

#include <cstring>

namespace translator {
namespace {

constexpr size_t kIndexMask = std::tuple_size_v<decltype(RuleTable::index)> - 1;
static_assert((kIndexMask & (kIndexMask + 1)) == 0, "the index size is a power of two");
static_assert(kIndexMask + 1 >= 4 * kRuleTableSize, "the index stays at most a quarter full");

// A name of at most 20 characters as a rule name: zero-padded, so that
// hashing and comparing work on the fixed width.
RuleName KeyOf(std::string_view name) {
  RuleName key;
  key.length = static_cast<unsigned char>(name.size());
  for (size_t i = 0; i < name.size(); ++i) key.text[i] = name[i];
  return key;
}

// The 20 characters as three words.
struct Words {
  uint64_t a, b;
  uint32_t c;
};

Words WordsOf(const RuleName& key) {
  Words w;
  std::memcpy(&w.a, key.text, 8);
  std::memcpy(&w.b, key.text + 8, 8);
  std::memcpy(&w.c, key.text + 16, 4);
  return w;
}

size_t Hash(const RuleName& key) {
  Words w = WordsOf(key);
  uint64_t h = (w.a * 0x9E3779B97F4A7C15ull) ^ (w.b * 0xFF51AFD7ED558CCDull) ^
               ((uint64_t{w.c} << 8 | key.length) * 0xC4CEB9FE1A85EC53ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return static_cast<size_t>(h) & kIndexMask;
}

bool Equal(const RuleName& x, const RuleName& y) {
  Words a = WordsOf(x), b = WordsOf(y);
  return x.length == y.length && a.a == b.a && a.b == b.b && a.c == b.c;
}

// The index slot that holds `key`, or the free slot where it would go.
size_t Probe(const RuleTable& table, const RuleName& key) {
  size_t slot = Hash(key);
  while (table.index[slot] != 0 && !Equal(table.names[table.index[slot] - 1], key))
    slot = (slot + 1) & kIndexMask;
  return slot;
}

}  // namespace

void ClearRules(RuleTable& table) {
  table.count = 0;
  table.index.fill(0);
}

bool AddRule(RuleTable& table, std::string_view name) {
  if (table.count >= static_cast<int16_t>(kRuleTableSize)) return false;
  RuleName& entry = table.names[table.count];
  entry = KeyOf(name.substr(0, kMaxRuleNameLength));
  ++table.count;
  // Of two rules of one name the first is found: a later one is not indexed.
  size_t slot = Probe(table, entry);
  if (table.index[slot] == 0) table.index[slot] = table.count;
  return true;
}

int FindRule(const RuleTable& table, std::string_view name) {
  if (name.size() > kMaxRuleNameLength) return 0;
  return table.index[Probe(table, KeyOf(name))];
}

}  // namespace translator
