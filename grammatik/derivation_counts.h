// SPDX-License-Identifier: MIT
// How many derivations every rule has of each number of syllables up to a
// limit, in exact integers: the table that makes a draw among all
// derivations of a length uniform, and the lengths that have none known
// before the first draw. Filled from the words up, one number of
// syllables after the other; within one number, a rule after the rules it
// reaches through alternatives whose other factors yield nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "grammatik/grammar_facts.h"
#include "grammatik/natural.h"
#include "grammatik/sentence_grammar.h"

namespace grammatik {

/// A rule that reaches itself through alternatives whose other factors can
/// all yield 0 syllables: it has infinitely many derivations of its
/// counts.
struct ZeroCycle {
  /// The alternative taken in each rule of the cycle, in order: each
  /// refers to the rule of the next, the last to the rule of the first.
  std::vector<uint32_t> alternatives;
};

/// Finds a ZeroCycle among the rules reachable from the start that have a
/// derivation; an empty one when there is none.
ZeroCycle FindZeroCycle(const SentenceGrammar& grammar, const GrammarFacts& facts);

class DerivationCounts {
 public:
  /// Counts the derivations of the rules reachable in `facts`, of 0 to
  /// `limit` syllables. There must be no ZeroCycle.
  DerivationCounts(const SentenceGrammar& grammar, const GrammarFacts& facts, int limit);

  /// The greatest number of syllables counted.
  int limit() const { return limit_; }
  /// The derivations of `node` with `syllables` syllables (0..limit).
  const Natural& Of(int32_t node, int syllables) const {
    return counts_[static_cast<size_t>(node) * static_cast<size_t>(limit_ + 1) + static_cast<size_t>(syllables)];
  }

  /// Fills `prefixes` for `alternative` and `syllables`: entry j (0..k
  /// for k factors) holds, for t = 0..syllables, the derivations of its
  /// first j factors with t syllables. Entry k at `syllables` is the
  /// alternative's count.
  void Prefixes(uint32_t alternative, int syllables, std::vector<std::vector<Natural>>& prefixes) const;

  /// The derivations of `word`'s factor with `count` syllables: 1 or 0 for
  /// a word, the rule's count for a reference.
  const Natural& FactorCount(const Factor& factor, int count) const;

 private:
  const SentenceGrammar& grammar_;
  const GrammarFacts& facts_;
  int limit_;
  std::vector<Natural> counts_;
  Natural one_{1};
  Natural zero_;
};

}  // namespace grammatik
