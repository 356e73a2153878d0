// SPDX-License-Identifier: MIT
#include "grammatik/grammar_facts.h"

#include <algorithm>

namespace grammatik {

// Only the least is raised to 0, the greatest stays: -3 to 2 becomes 0 to 2, while -3 to -1
// becomes 0 to -1, which is empty.
WordRange RangeOf(const Factor& word) { return {std::max<int32_t>(word.least, 0), word.greatest}; }

// Adds up the factors, taking a rule's share from facts.least. FactsOf calls this while that table
// is still being filled, so the result there is only as good as the current round. An alternative
// without factors gives 0.
int32_t AlternativeLeast(const SentenceGrammar& g, const GrammarFacts& facts, uint32_t alternative) {
  // The sum is 64 bits wide because a few large int32_t counts would already overflow 32 bits.
  int64_t sum = 0;
  for (uint32_t i = g.FirstFactor(alternative); i < g.EndFactor(alternative); ++i) {
    const Factor& f = g.factor(i);
    if (f.node == kWord) {
      const WordRange range = RangeOf(f);
      if (range.empty()) return kNoDerivation;
      sum += range.least;
    } else {
      const int32_t least = facts.least[static_cast<size_t>(f.node)];
      if (least == kNoDerivation) return kNoDerivation;
      sum += least;
    }
  }
  // The cap stays one below kNoDerivation, so that a huge but finite sum is not taken for a
  // missing derivation.
  return static_cast<int32_t>(std::min<int64_t>(sum, kNoDerivation - 1));
}

GrammarFacts FactsOf(const SentenceGrammar& g, int32_t root) {
  const auto nodes = static_cast<size_t>(g.node_count());
  GrammarFacts facts;
  facts.reachable.assign(nodes, 0);
  facts.height.assign(nodes, kNoDerivation);
  facts.alternative_height.assign(g.alternative_count(), kNoDerivation);
  facts.least.assign(nodes, kNoDerivation);
  facts.nullable.assign(nodes, 0);

  // A negative root leaves every rule unreached; the other facts do not depend on the root.
  if (root >= 0) {
    std::vector<int32_t> stack{root};
    facts.reachable[static_cast<size_t>(root)] = 1;
    while (!stack.empty()) {
      const int32_t node = stack.back();
      stack.pop_back();
      for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a)
        for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) {
          const int32_t next = g.factor(i).node;
          if (next != kWord && facts.reachable[static_cast<size_t>(next)] == 0) {
            // Marking a node when it is pushed, not when it is popped, puts it on the stack at
            // most once, so recursive rules end the walk too.
            facts.reachable[static_cast<size_t>(next)] = 1;
            stack.push_back(next);
          }
        }
    }
  }

  // Rounds until nothing changes: each round goes over the alternatives
  // from the last, since rules mostly refer to rules after them.
  for (bool changed = true; changed;) {
    // Heights and least counts only fall and nullable only goes from 0 to 1, so the rounds come to
    // an end. A rule whose every alternative refers back to itself never leaves kNoDerivation.
    changed = false;
    for (uint32_t a = g.alternative_count(); a-- > 0;) {
      int32_t height = 1;
      bool nullable = true;
      for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a) && height != kNoDerivation; ++i) {
        const Factor& f = g.factor(i);
        if (f.node == kWord) {
          const WordRange range = RangeOf(f);
          if (range.empty()) height = kNoDerivation;
          nullable = nullable && range.least == 0;
        } else {
          const int32_t below = facts.height[static_cast<size_t>(f.node)];
          // The test must come before the + 1, since kNoDerivation is the greatest int32_t and
          // adding to it would overflow.
          height = below == kNoDerivation ? kNoDerivation : std::max(height, below + 1);
          nullable = nullable && facts.nullable[static_cast<size_t>(f.node)] != 0;
        }
      }
      // Overwritten in every round; the last round changes no rule, so these values agree with the
      // final heights.
      facts.alternative_height[a] = height;
      const auto node = static_cast<size_t>(g.NodeOf(a));
      if (height < facts.height[node]) {
        facts.height[node] = height;
        changed = true;
      }
      // The height is tested as well because the factor loop stops early at a factor without
      // derivation, where nullable may still be true from the factors before it.
      if (height != kNoDerivation && nullable && facts.nullable[node] == 0) {
        facts.nullable[node] = 1;
        changed = true;
      }
      const int32_t least = height == kNoDerivation ? kNoDerivation : AlternativeLeast(g, facts, a);
      if (least < facts.least[node]) {
        facts.least[node] = least;
        changed = true;
      }
    }
  }
  return facts;
}

}  // namespace grammatik
