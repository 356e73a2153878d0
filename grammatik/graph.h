// SPDX-License-Identifier: MIT
// The grammar as a graph of rules, for the warnings about its shape: rules
// that no alternative reaches from the first rule, and rules that reach
// themselves, which silben gives the greatest syllable count 1000.
#pragma once

#include <string_view>
#include <vector>

#include "grammatik/diagnostic.h"

namespace grammatik {

/// One reference from a rule to another, the first of its kind in the rule.
struct RuleReference {
  /// The rule referred to: 0 for SATZ, k for rule k of the rule table.
  int target = 0;
  /// Where the first such reference stands.
  Span place;
};

/// Node 0 is SATZ, whose one alternative leads to rule 1; node k is rule k
/// of the rule table. Each rule keeps every rule it refers to once, so the
/// graph grows with the rules, not with the file.
struct ReferenceGraph {
  /// Per node, the rules it refers to, in the order first met.
  std::vector<std::vector<RuleReference>> references;
  /// Per node, the last rule that referred to it: a reference met again
  /// in the same rule is not stored twice.
  std::vector<int> last_referrer;
  /// Per node, where the rule's name stands (nothing for SATZ).
  std::vector<Span> names;
};

/// Sets up the graph for `rule_count` rules.
void StartGraph(ReferenceGraph& graph, int rule_count);

/// Notes where rule `rule` begins; rules past the graph's size are left out.
void StartRule(ReferenceGraph& graph, int rule, Span name);

/// Rule `rule` refers to node `target` at `place`.
void AddReference(ReferenceGraph& graph, int rule, int target, Span place);

/// Reports the rules that SATZ does not reach (other than `duplicate`
/// ones, which no reference can reach), and each cycle of references once,
/// at the rule of the cycle that stands first in the source. `names` are
/// the rules' names, entry k - 1 for rule k. The warnings come in source
/// order.
void CheckGraph(const ReferenceGraph& graph, const std::vector<std::string_view>& names,
                const std::vector<bool>& duplicate, DiagnosticSink& sink);

}  // namespace grammatik
