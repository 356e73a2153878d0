// SPDX-License-Identifier: MIT
#include "syllables/count.h"

#include <algorithm>
#include <utility>

#include "syllables/bounds.h"
#include "syllables/hints.h"
#include "syllables/loader.h"

namespace syllables {

CountedGraph CountGrammar(common::Reader& input, FindingSink& findings, uint64_t line_limit) {
  CountedGraph c;
  c.graph = ReadGrammar(input, findings);
  // Must come before ComputeBounds, which presets the maxima of the marked rules; SatzBounds reads
  // the marks again later.
  c.recursive = MarkRecursiveRules(c.graph, findings, line_limit);
  if (const std::optional<Finding> hint = MisnumberingHint(c.graph.first_misnumbered)) findings.Take(*hint);
  ComputeBounds(c.graph, c.recursive);
  return c;
}

std::optional<StartBounds> SatzBounds(const CountedGraph& counted) {
  const RuleGraph& g = counted.graph;
  // The count is tested first, so rule 1 is looked up only when it exists.
  if (RuleCount(g) < 1 || FirstAlternative(g, 1) == EndAlternative(g, 1)) return std::nullopt;
  // Starting from 0 keeps the greatest count from being negative: a lone terminal with -3 and -1
  // gives least -3, greatest 0.
  StartBounds b{INT16_MAX, 0, GreatestKind::kCounted};
  for (uint32_t alt = FirstAlternative(g, 1); alt < EndAlternative(g, 1); ++alt) {
    b.least = std::min(b.least, g.alternatives[alt].min);
    b.greatest = std::max(b.greatest, g.alternatives[alt].max);
  }
  // Tested before saturation, so a recursive SATZ held at 32767 still counts as unbounded.
  if (counted.recursive[1]) {
    b.greatest_kind = GreatestKind::kUnbounded;
  } else if (b.greatest == INT16_MAX) {
    b.greatest_kind = GreatestKind::kSaturated;
  }
  return b;
}

}  // namespace syllables
