// SPDX-License-Identifier: MIT
// The counting of a grammar, from its text to the bounds of every
// alternative: loading, the recursion check and the bounds, with what they
// find handed on as data. silben's driver (which writes the findings on its
// console as they come) and the count in memory (which keeps them) both
// stand on it, so that their grammars and messages cannot differ.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/reader.h"
#include "syllables/findings.h"
#include "syllables/recursion.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// A grammar loaded and counted.
struct CountedGraph {
  /// The grammar with the bounds of every alternative, as the rewrite
  /// writes them.
  RuleGraph graph;
  /// Entry k is 1 when a cycle can be reached from rule k (see
  /// MarkRecursiveRules).
  std::vector<uint8_t> recursive;
};

/// Loads the grammar from `input`, checks it for cycles and computes its
/// bounds. Gives `findings` what loading and the recursion check find, in
/// the order of their console lines, then the hint on the rule numbers if
/// any; at most `line_limit` "regel" findings (see MarkRecursiveRules).
CountedGraph CountGrammar(common::Reader& input, FindingSink& findings, uint64_t line_limit = kRegelLineLimit);

/// What the greatest count of SATZ stands for.
enum class GreatestKind : uint8_t {
  /// The count as computed.
  kCounted,
  /// A sum was held at 32767 (or the count is 32767 exactly; the two are
  /// not told apart).
  kSaturated,
  /// A cycle can be reached from SATZ: a sentence has no greatest count,
  /// and the count is 1000 (or more where other rules add to it).
  kUnbounded,
};

/// The bounds of SATZ, rule 1: the least minimum and the greatest maximum
/// of its alternatives.
struct StartBounds {
  int16_t least = 0;
  int16_t greatest = 0;
  GreatestKind greatest_kind = GreatestKind::kCounted;

  bool operator==(const StartBounds&) const = default;
};

/// The bounds of SATZ in `counted`; none when no rule, or a rule without
/// alternatives, was loaded.
std::optional<StartBounds> SatzBounds(const CountedGraph& counted);

}  // namespace syllables
