// SPDX-License-Identifier: MIT
// Syllable bounds: the least and the greatest number of syllables that every
// alternative can produce. A terminal has the counts read from the file; a
// sequence adds up the bounds of the rules it refers to; a rule has the
// least minimum and the greatest maximum of its alternatives. A rule that
// is being computed further up is cut with 1000, and a rule from which a
// cycle can be reached has the maximum 1000. Both bounds come from one walk
// over the rule graph, once keeping the least and once the greatest.
#pragma once

#include <cstdint>
#include <vector>

#include "syllables/rule_graph.h"

namespace syllables {

/// Stores min and max in every sequence alternative of every rule, rule by
/// rule and alternative by alternative (the order matters where a rule
/// under computation is cut; for the maxima it never is). `recursive` is
/// what MarkRecursiveRules gave.
void ComputeBounds(RuleGraph& g, const std::vector<uint8_t>& recursive);

}  // namespace syllables
