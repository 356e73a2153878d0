// SPDX-License-Identifier: MIT
// The recursion check: which rules can reach a cycle of rule references,
// and the "regel" lines for the references outside 1..1000 that a
// depth-first search from every rule, in position order, meets on its way.
//
// The search as such (mark the rule active, follow every reference of every
// sequence alternative, succeed at the first active rule met) keeps no
// memory and takes exponential time on shared sub-rules. The check gives
// the same flags and the same lines in time linear in the grammar (plus the
// lines written), from two facts:
//  - a rule from which no cycle can be reached ("clean") never meets an
//    active rule, so its search fails whatever path led to it, and writes
//    the same lines each time;
//  - a rule from which a cycle can be reached ("dirty") always succeeds:
//    its search writes the lines of the references before its first dirty
//    reference, then either meets that rule active or descends into it.
// So the search from a dirty rule is a walk along first dirty references
// until it meets a rule already on the walk.
#pragma once

#include <cstdint>
#include <vector>

#include "common/writer.h"
#include "syllables/findings.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// The "regel" lines that a run writes at most; one line saying that more
/// were left out takes the place of the rest.
inline constexpr uint64_t kRegelLineLimit = 10000;

/// Entry k (1..RuleCount) is 1 when a cycle can be reached from rule k;
/// entry 0 is unused. Gives the findings of the "regel" lines to
/// `findings` as the search meets them.
std::vector<uint8_t> MarkRecursiveRules(const RuleGraph& g, FindingSink& findings,
                                        uint64_t line_limit = kRegelLineLimit);

/// As above, the lines written to `console`.
std::vector<uint8_t> MarkRecursiveRules(const RuleGraph& g, common::Writer& console,
                                        uint64_t line_limit = kRegelLineLimit);

}  // namespace syllables
