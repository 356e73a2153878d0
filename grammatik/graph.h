// SPDX-License-Identifier: MIT
// The grammar as a graph of rules, for the warnings about its shape: rules
// that no alternative reaches from the first rule, and rules that reach
// themselves, which silben gives the greatest syllable count 1000.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "grammatik/diagnostic.h"

namespace grammatik {

/// Node 0 is SATZ, whose one alternative leads to rule 1; node k is rule k
/// of the rule table. Which rule refers to which is one bit per pair, so
/// the graph takes the same room whatever the size of the file.
struct ReferenceGraph {
  /// The number of nodes: the rules and SATZ.
  size_t nodes = 0;
  /// 64-bit words per node.
  size_t words = 0;
  /// Node v refers to node w when bit w of row v is set; row v is words
  /// v * words to (v + 1) * words - 1.
  std::vector<uint64_t> bits;
  /// Per node, where the rule's name stands (nothing for SATZ).
  std::vector<Span> names;
};

/// Sets up the graph for `rule_count` rules.
void StartGraph(ReferenceGraph& graph, int rule_count);

/// Notes where rule `rule` begins; rules past the graph's size are left out.
void StartRule(ReferenceGraph& graph, int rule, Span name);

/// Rule `rule` refers to node `target`.
void AddReference(ReferenceGraph& graph, int rule, int target);

/// True when node `from` refers to node `to`.
bool Refers(const ReferenceGraph& graph, int from, int to);

/// Which nodes SATZ reaches: entry v is true when a way of references
/// leads from node 0 to node v (node 0 itself included).
std::vector<bool> ReachedFromStart(const ReferenceGraph& graph);

/// The parts of the graph on which references go round: every strongly
/// connected set of more than one node, and every node that refers to
/// itself, each as its nodes.
std::vector<std::vector<int>> RecursiveParts(const ReferenceGraph& graph);

/// The node of a recursive part at which its warning stands: the rule
/// that stands first in the source, not SATZ.
int FirstOfPart(const std::vector<int>& part);

/// The references that close a cycle: those that lead back to a node on
/// the way of a depth-first walk from node 0 and then from every node not
/// yet met, in order. Without them the graph has no cycle, and every cycle
/// has one of them. Pairs (from, to) in the order the walk meets them.
std::vector<std::pair<int, int>> ClosingReferences(const ReferenceGraph& graph);

/// Where the first reference of each rule `from` to node `to` stands, for
/// pairs (from, to) of rules that refer so; nullopt where it is not known.
using PlaceFinder = std::function<std::vector<std::optional<Span>>(const std::vector<std::pair<int, int>>&)>;

/// Reports the rules that SATZ does not reach (other than `duplicate`
/// ones, which no reference can reach), and each cycle of references once,
/// at the rule of the cycle that stands first in the source, with a note
/// at each reference of the cycle (found by `find_places`). `names` are the
/// rules' names, entry k - 1 for rule k. The warnings come in source order.
void CheckGraph(const ReferenceGraph& graph, const std::vector<std::string_view>& names,
                const std::vector<bool>& duplicate, const PlaceFinder& find_places, DiagnosticSink& sink);

}  // namespace grammatik
