// SPDX-License-Identifier: MIT
#include "syllables/testing/reference.h"

#include <algorithm>

#include "syllables/testing/grammars.h"

namespace syllables::testing {
namespace {

// a + b, held at 32767 and -32768 instead of wrapping around.
int16_t SaturatingAdd(int16_t a, int16_t b) {
  // Summed in int, where two 16-bit values cannot overflow: 32000 + 1000 is 33000 and comes back
  // as 32767.
  const int sum = int{a} + int{b};
  return static_cast<int16_t>(sum > INT16_MAX ? INT16_MAX : sum < INT16_MIN ? INT16_MIN : sum);
}

}  // namespace

PlainGrammar FromGraph(const RuleGraph& g) {
  PlainGrammar plain;
  for (int k = 1; k <= RuleCount(g); ++k) {
    // Added before its alternatives are read, so that a rule without any still takes its position
    // and later rules keep theirs.
    std::vector<PlainAlternative>& rule = plain.rules.emplace_back();
    for (uint32_t a = FirstAlternative(g, k); a < EndAlternative(g, k); ++a) {
      const AlternativeNode& node = g.alternatives[a];
      PlainAlternative& alt = rule.emplace_back();
      alt.terminal = node.terminal != 0;
      alt.min = node.min;
      alt.max = node.max;
      for (uint32_t j = node.first_reference; j < EndReference(g, a); ++j) alt.references.push_back(g.references[j]);
    }
  }
  return plain;
}

// Keeps a reference to the grammar, which must outlive the search. The members are initialized in
// the order of their declaration: `count` sizes `active`, and `active` sizes the other tables.
// Three rules give 1001 entries, 1200 rules give 1201.
PlainSearch::PlainSearch(const PlainGrammar& grammar)
    : g(grammar),
      count(static_cast<int>(grammar.rules.size())),
      active(std::max(count, 1000) + 1, 0),
      recursive(active.size(), 0),
      min_table(active.size(), INT16_MAX),
      min_known(active.size(), 0),
      max_table(active.size(), 0) {}

// True when a path from rule `a` meets a rule that is already on it. The caller must have set
// active[a]. The cycle need not pass through `a`: if rule 1 refers to 2 and rule 2 to itself, both
// count as recursive.
bool PlainSearch::CheckRecursion(int a) {
  bool result = false;
  for (const PlainAlternative& alt : g.rules[a - 1]) {
    if (result) break;
    if (alt.terminal) continue;
    for (int r : alt.references) {
      if (result) break;
      if (--budget < 0 || lines >= line_cap) {
        // Set even when the line cap was the reason, since MarkRecursiveRules stops by `budget`;
        // the true result ends the loops of the callers.
        budget = -1;
        return true;
      }
      if (r < 1 || r > 1000) {
        console += RegelLine(a, r);
        ++lines;
        continue;
      }
      if (r > count) continue;
      if (active[r]) {
        result = true;
      } else {
        active[r] = true;
        result = CheckRecursion(r);
        // Cleared on the way back, so a rule reached by two separate paths is not taken for a
        // cycle.
        active[r] = false;
      }
    }
  }
  return result;
}

void PlainSearch::MarkRecursiveRules() {
  for (int i = 1; i <= count && budget >= 0; ++i) {
    active[i] = true;
    recursive[i] = CheckRecursion(i);
    active[i] = false;
  }
}

int16_t PlainSearch::AlternativeMin(const PlainAlternative& alt) {
  if (alt.terminal) return alt.min;
  int16_t sum = 0;
  for (int r : alt.references)
    if (r >= 1 && r <= 1000 && r <= count) sum = SaturatingAdd(sum, RuleMin(r));
  return sum;
}

// A rule met inside its own computation counts as 1000, and results that rest on this are kept
// too, so the order of the calls shapes them. With rule 1 "S 2" and rule 2 "S 1;T 5 5", the bounds
// of rule 1 show 5, but min_table[1] holds 1000, which rule 2 then uses.
int16_t PlainSearch::RuleMin(int a) {
  if (active[a]) return 1000;
  if (min_known[a]) return min_table[a];
  active[a] = true;
  int16_t m = 32767;
  for (const PlainAlternative& alt : g.rules[a - 1]) {
    int16_t s = AlternativeMin(alt);
    if (s < m) m = s;
  }
  active[a] = false;
  min_table[a] = m;
  min_known[a] = true;
  return m;
}

int16_t PlainSearch::AlternativeMax(const PlainAlternative& alt) {
  if (alt.terminal) return alt.max;
  int16_t sum = 0;
  for (int r : alt.references)
    if (r >= 1 && r <= 1000 && r <= count) sum = SaturatingAdd(sum, RuleMax(r));
  return sum;
}

int16_t PlainSearch::RuleMax(int b) {
  // Ends the descent on cycles, which is why MarkRecursiveRules has to run first.
  if (recursive[b]) return 1000;
  if (max_table[b] != 0) return max_table[b];
  // Starting from 0 means that a rule with only negative maxima gets 0: a single terminal -3 -2
  // gives 0, not -2.
  int16_t m = 0;
  for (const PlainAlternative& alt : g.rules[b - 1]) {
    int16_t s = AlternativeMax(alt);
    if (s > m) m = s;
  }
  max_table[b] = m;
  return m;
}

std::string PlainSearch::ComputeBounds() {
  std::string s;
  for (int i = 1; i <= count; ++i) {
    if (!s.empty()) s += ' ';
    s += std::to_string(i) + ":";
    for (const PlainAlternative& alt : g.rules[i - 1]) {
      int16_t min = AlternativeMin(alt);
      int16_t max = AlternativeMax(alt);
      s += "(" + std::to_string(min) + "," + std::to_string(max) + ")";
    }
  }
  return s;
}

}  // namespace syllables::testing
