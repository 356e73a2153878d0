// SPDX-License-Identifier: MIT
// Sentences that together take every alternative of the source that a
// sentence can take: each new sentence is made to take the first
// alternative that no earlier one took, and takes on its way any other it
// can (greedy), so that few sentences cover the grammar.
#pragma once

#include <cstdint>
#include <vector>

#include "grammatik/grammar_facts.h"
#include "grammatik/sentence_grammar.h"

namespace grammatik {

/// Why no sentence takes an alternative.
enum class Untaken : uint8_t {
  /// No reference leads from the start rule to its rule.
  kUnreachable,
  /// It has no finite derivation, or only alternatives without one lead
  /// to its rule.
  kNoFiniteDerivation,
};

struct Coverage {
  /// The sentences, each a derivation of the start rule.
  std::vector<Derivation> sentences;
  /// The source alternatives that no sentence takes, in source order, and
  /// why.
  std::vector<std::pair<uint32_t, Untaken>> untaken;
};

/// Sentences of `root` (which must have a finite derivation) that take
/// every source alternative a sentence can take. Words take their least
/// count.
Coverage CoverAlternatives(const SentenceGrammar& grammar, const GrammarFacts& facts, int32_t root);

}  // namespace grammatik
