// SPDX-License-Identifier: MIT
// Drawing derivations at random: either each alternative of a rule with
// equal chance (the words' counts likewise), or every derivation of a
// range of syllables with equal chance, from the table of counts. Draws
// come from PCG32 and exact integers only, so that a seed gives the same
// sentences on every machine.
#pragma once

#include <cstdint>

#include "grammatik/derivation_counts.h"
#include "grammatik/grammar_facts.h"
#include "grammatik/pcg32.h"
#include "grammatik/sentence_grammar.h"

namespace grammatik {

/// From this depth on (the start rule has depth 0) a rule takes the
/// first of its alternatives of least height, so that a recursive grammar
/// ends its sentences.
inline constexpr int kDepthCutoff = 20;

/// A derivation of `root`, which must have a finite one: each alternative
/// that has a finite derivation equally likely, each count of a word
/// equally likely, down to kDepthCutoff.
Derivation DrawAlternatives(const SentenceGrammar& grammar, const GrammarFacts& facts, int32_t root,
                            Pcg32& random);

/// A derivation of `root` drawn with equal chance among all its
/// derivations of `low` to `high` syllables (high at most the counts'
/// limit), of which there must be at least one.
Derivation DrawUniform(const SentenceGrammar& grammar, const DerivationCounts& counts, int32_t root, int low,
                       int high, Pcg32& random);

}  // namespace grammatik
