// SPDX-License-Identifier: MIT
#include "grammatik/sampler.h"

#include <vector>

namespace grammatik {

// Works off an explicit stack, so the depth of a derivation costs no call depth. The trace holds,
// in the order WalkDerivation reads it, each rule's chosen alternative followed by the entries of
// its factors from left to right.
Derivation DrawAlternatives(const SentenceGrammar& g, const GrammarFacts& facts, int32_t root, Pcg32& random) {
  Derivation d;
  // What is left to draw, the next on top: a rule at a depth, or a word
  // (node kWord) of an alternative.
  struct Task {
    int32_t node;
    int depth;
    uint32_t factor;
  };
  std::vector<Task> tasks{{root, 0, 0}};
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    if (task.node == kWord) {
      const WordRange range = RangeOf(g.factor(task.factor));
      const auto spread = static_cast<uint32_t>(range.greatest - range.least) + 1;
      // A word of 1 to 3 syllables has spread 3; Below gives 0 to 2, so the entry is 1 to 3.
      d.trace.push_back(static_cast<uint32_t>(range.least) + random.Below(spread));
      continue;
    }
    const int32_t node = task.node;
    uint32_t finite = 0;
    uint32_t shortest = g.EndAlternative(node);
    for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a) {
      if (facts.alternative_height[a] == kNoDerivation) continue;
      ++finite;
      // EndAlternative stands for "none found yet", so that a later alternative of the same height
      // doesn't replace the first.
      if (shortest == g.EndAlternative(node) && facts.alternative_height[a] == facts.height[static_cast<size_t>(node)])
        shortest = a;
    }
    uint32_t chosen = shortest;
    if (task.depth >= kDepthCutoff) {
      // With a single finite alternative the cut-off changes nothing, so only a real choice taken
      // away counts as a cut.
      d.cut = d.cut || finite > 1;
    } else {
      uint32_t pick = random.Below(finite);
      for (uint32_t a = g.FirstAlternative(node);; ++a) {
        if (facts.alternative_height[a] == kNoDerivation) continue;
        if (pick-- == 0) {
          chosen = a;
          break;
        }
      }
    }
    d.trace.push_back(chosen);
    // Pushed from the last factor to the first, so that the first is popped next and the trace
    // runs left to right.
    for (uint32_t i = g.EndFactor(chosen); i-- > g.FirstFactor(chosen);) {
      const Factor& f = g.factor(i);
      tasks.push_back({f.node, task.depth + 1, i});
    }
  }
  return d;
}

// Draws the syllable total, then an alternative, then each factor's share, each weighted by the
// exact number of derivations behind it; the product of these chances is the same for every
// derivation.
Derivation DrawUniform(const SentenceGrammar& g, const DerivationCounts& counts, int32_t root, int low, int high,
                       Pcg32& random) {
  Derivation d;
  Natural total;
  for (int s = low; s <= high; ++s) total.Add(counts.Of(root, s));
  Natural r = UniformBelow(total, random);
  int syllables = low;
  // With 2 derivations of 3 syllables and 5 of 4, r = 1 stays at 3, while r = 4 moves on to 4 and
  // becomes 2.
  for (; syllables < high && !(r < counts.Of(root, syllables)); ++syllables) r.Subtract(counts.Of(root, syllables));

  // What is left to draw: a rule with its syllables, or a word (node
  // kWord) with the count already drawn for it.
  struct Task {
    int32_t node;
    int syllables;
  };
  std::vector<Task> tasks{{root, syllables}};
  std::vector<std::vector<Natural>> prefixes;
  std::vector<int> split;
  Natural weight;
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    if (task.node == kWord) {
      d.trace.push_back(static_cast<uint32_t>(task.syllables));
      continue;
    }
    const int s = task.syllables;
    r = UniformBelow(counts.Of(task.node, s), random);
    uint32_t chosen = g.FirstAlternative(task.node);
    uint32_t k = 0;
    // Needs no end test: r is below the rule's count, which is the sum over its alternatives.
    for (;; ++chosen) {
      k = g.EndFactor(chosen) - g.FirstFactor(chosen);
      counts.Prefixes(chosen, s, prefixes);
      const Natural& here = prefixes[k][static_cast<size_t>(s)];
      if (r < here) break;
      r.Subtract(here);
    }
    d.trace.push_back(chosen);
    // The syllables of each factor, from the last: the derivations of the
    // factors before it with the rest, times its own.
    split.assign(k, 0);
    int rest = s;
    for (uint32_t j = k; j > 0; --j) {
      const Factor& f = g.factor(g.FirstFactor(chosen) + j - 1);
      r = UniformBelow(prefixes[j][static_cast<size_t>(rest)], random);
      // Two words of 1 or 2 syllables sharing 3: u = 1 and u = 2 weigh 1 each, so r = 1 gives the
      // last word 2 and leaves 1.
      for (int u = 0;; ++u) {
        weight = Natural();
        weight.AddProduct(prefixes[j - 1][static_cast<size_t>(rest - u)], counts.FactorCount(f, u));
        if (r < weight) {
          split[j - 1] = u;
          break;
        }
        r.Subtract(weight);
      }
      rest -= split[j - 1];
    }
    for (uint32_t j = k; j-- > 0;) {
      const Factor& f = g.factor(g.FirstFactor(chosen) + j);
      tasks.push_back({f.node, split[j]});
    }
  }
  return d;
}

}  // namespace grammatik
