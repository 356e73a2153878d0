// SPDX-License-Identifier: MIT
// The grammar as silben holds it in memory: the rules by their position in
// the file, the alternatives of each rule in file order and the references
// of each sequence alternative in file order. They live in three flat
// arrays; a rule is a range of alternatives, an alternative a range of
// references. Beside them, the places in the file that the rewrite changes,
// and the first rule whose number is not its position, for a hint.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syllables/growing_array.h"
#include "syllables/splices.h"

namespace syllables {

/// References can name the positions 1 to kMaxRules; a rule beyond it is
/// loaded and rewritten but no reference reaches it.
inline constexpr int kMaxRules = 1000;

/// The count that stands for "without bound".
inline constexpr int16_t kUnboundedCount = 1000;

/// Alternatives and references that the tables can hold: an index into
/// them has 31 bits.
inline constexpr uint64_t kMaxTableEntries = (uint64_t{1} << 31) - 1;

/// One alternative of a rule, in eight bytes.
struct AlternativeNode {
  /// Index in RuleGraph::references of the alternative's first reference;
  /// its references end where those of the next alternative begin.
  uint32_t first_reference : 31 = 0;
  /// True for a terminal alternative (a word and its counts), false for a
  /// sequence of references.
  uint32_t terminal : 1 = 0;
  /// Least syllable count: read from the file for a terminal, computed for
  /// a sequence (0 until then).
  int16_t min = 0;
  /// Greatest syllable count, likewise.
  int16_t max = 0;
};

/// A rule whose number token does not read as its position in the file.
struct MisnumberedRule {
  /// The rule's position, counted from 1; 0 for none.
  int position = 0;
  /// Its number token as read.
  std::string number;
};

/// The loaded grammar.
struct RuleGraph {
  /// Entry k (1..RuleCount) is the index of rule k's first alternative;
  /// entry 0 is unused and one entry after the last rule holds the number
  /// of alternatives, so that rule k's alternatives end where rule k + 1's
  /// begin.
  std::vector<uint32_t> rule_begin{0, 0};
  /// Every alternative, rule after rule, in file order.
  GrowingArray<AlternativeNode> alternatives;
  /// Every reference (a rule position as read), alternative after
  /// alternative, in file order.
  GrowingArray<int16_t> references;
  /// The places that the rewrite changes, in file order: the old minimum
  /// and maximum of every sequence alternative that has them (the k-th
  /// kMin belongs to the k-th sequence alternative; only the last
  /// alternative of a file can lack them, when the file ends before), and
  /// the rest of every other token longer than kMaxTokenLength characters.
  SpliceList splices;
  /// The bytes of the file that were read: all of them, or those before
  /// the first ^Z. The rewrite copies none beyond.
  uint64_t text_size = 0;
  /// The first rule whose number token does not read as its position: the
  /// references count positions, so they then name other rules than the
  /// grammar's author meant.
  MisnumberedRule first_misnumbered;
};

/// The number of loaded rules.
inline int RuleCount(const RuleGraph& g) { return static_cast<int>(g.rule_begin.size()) - 2; }

/// Index of the first alternative of rule k (1..RuleCount).
inline uint32_t FirstAlternative(const RuleGraph& g, int k) { return g.rule_begin[k]; }
/// One past the index of the last alternative of rule k.
inline uint32_t EndAlternative(const RuleGraph& g, int k) { return g.rule_begin[k + 1]; }

/// One past the index of the last reference of alternative `a`.
inline uint32_t EndReference(const RuleGraph& g, uint32_t a) {
  return a + 1 < g.alternatives.size() ? g.alternatives[a + 1].first_reference
                                       : static_cast<uint32_t>(g.references.size());
}

/// The references of all sequence alternatives of rule k, in order, as an
/// index range [first, end) into RuleGraph::references.
inline uint32_t FirstRuleReference(const RuleGraph& g, int k) {
  uint32_t a = FirstAlternative(g, k);
  return a < g.alternatives.size() ? g.alternatives[a].first_reference
                                   : static_cast<uint32_t>(g.references.size());
}
inline uint32_t EndRuleReference(const RuleGraph& g, int k) { return FirstRuleReference(g, k + 1); }

/// True when a reference lies outside 1..kMaxRules; the recursion check
/// reports such a reference.
inline bool OutOfRange(int r) { return r < 1 || r > kMaxRules; }

/// True when a reference names a loaded rule and is followed; every other
/// reference leads nowhere and adds nothing to a count.
inline bool Followed(const RuleGraph& g, int r) { return !OutOfRange(r) && r <= RuleCount(g); }

/// Starts the next rule, which gets position RuleCount + 1.
void StartRule(RuleGraph& g);
/// Stops the run when the tables would outgrow their indexes (a grammar
/// of over two thousand million alternatives or references).
[[noreturn]] void TablesFull();

/// Appends an alternative to the last rule and returns its index.
inline uint32_t AddAlternative(RuleGraph& g, bool terminal) {
  if (g.alternatives.size() >= kMaxTableEntries || g.references.size() > kMaxTableEntries) TablesFull();
  const uint32_t index = static_cast<uint32_t>(g.alternatives.size());
  AlternativeNode node;
  node.first_reference = static_cast<uint32_t>(g.references.size());
  node.terminal = terminal ? 1 : 0;
  g.alternatives.push_back(node);
  ++g.rule_begin.back();
  return index;
}

/// Appends a reference to the last alternative.
inline void AddReference(RuleGraph& g, int16_t r) { g.references.push_back(r); }

}  // namespace syllables
