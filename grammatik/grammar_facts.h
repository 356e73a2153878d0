// SPDX-License-Identifier: MIT
// What the sentence preview needs to know of every rule before it draws:
// which rules a start rule reaches, how short a derivation of each can be
// (in height and in syllables), and which can yield no syllable at all.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "grammatik/sentence_grammar.h"

namespace grammatik {

/// The height or the least syllables of a rule or an alternative that has
/// no finite derivation.
inline constexpr int32_t kNoDerivation = std::numeric_limits<int32_t>::max();

/// The least and greatest count that a word can be drawn with: its
/// greatest, and its least but not below 0. Empty when least > greatest.
struct WordRange {
  int32_t least = 0;
  int32_t greatest = 0;
  bool empty() const { return least > greatest; }
};
WordRange RangeOf(const Factor& word);

struct GrammarFacts {
  /// Per node: 1 when the start rule reaches it through references.
  std::vector<uint8_t> reachable;
  /// Per node: the least height of its derivations (a rule whose
  /// alternative has only words has height 1), or kNoDerivation.
  std::vector<int32_t> height;
  /// Per alternative: the least height of its derivations, likewise.
  std::vector<int32_t> alternative_height;
  /// Per node: the least syllables of its derivations, or kNoDerivation.
  std::vector<int32_t> least;
  /// Per node: 1 when it has a derivation of 0 syllables.
  std::vector<uint8_t> nullable;
};

/// The facts of every rule of `grammar`; reachability from `root`.
GrammarFacts FactsOf(const SentenceGrammar& grammar, int32_t root);

/// The least syllables of the derivations of `alternative`, or
/// kNoDerivation.
int32_t AlternativeLeast(const SentenceGrammar& grammar, const GrammarFacts& facts, uint32_t alternative);

}  // namespace grammatik
