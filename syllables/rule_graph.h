// The grammar as silben holds it in memory: the rules by their position in
// the file, the alternatives of each rule in file order and the references
// of each sequence alternative in file order. Everything lives in three
// flat arrays; a rule is a range of alternatives, an alternative a range of
// references.
#pragma once

#include <cstdint>
#include <vector>

namespace syllables {

/// References can name the positions 1 to kMaxRules; a rule beyond it is
/// loaded and rewritten but no reference reaches it.
inline constexpr int kMaxRules = 1000;

/// The count that stands for "without bound".
inline constexpr int16_t kUnboundedCount = 1000;

/// One alternative of a rule.
struct AlternativeNode {
  /// Index in RuleGraph::references of the alternative's first reference;
  /// its references end where those of the next alternative begin.
  uint32_t first_reference = 0;
  /// Least syllable count: read from the file for a terminal, computed for
  /// a sequence (0 until then).
  int16_t min = 0;
  /// Greatest syllable count, likewise.
  int16_t max = 0;
  /// True for a terminal alternative (a word and its counts), false for a
  /// sequence of references.
  bool terminal = false;
};

/// A place in the file where the rewrite does more than copy bytes.
struct RewritePlace {
  /// Offset in the file of the token concerned.
  uint64_t offset = 0;
  /// The sequence alternative whose min and max take the place of this
  /// token and the next, or kLongToken for a token longer than
  /// kMaxTokenLength characters, whose rest is dropped.
  uint32_t alternative = 0;
};

inline constexpr uint32_t kLongToken = UINT32_MAX;

/// The loaded grammar.
struct RuleGraph {
  /// Entry k (1..RuleCount) is the index of rule k's first alternative;
  /// entry 0 is unused and one entry after the last rule holds the number
  /// of alternatives, so that rule k's alternatives end where rule k + 1's
  /// begin.
  std::vector<uint32_t> rule_begin{0, 0};
  /// Every alternative, rule after rule, in file order.
  std::vector<AlternativeNode> alternatives;
  /// Every reference (a rule position as read), alternative after
  /// alternative, in file order.
  std::vector<int16_t> references;
  /// The places where the rewrite replaces or cuts tokens, in file order.
  std::vector<RewritePlace> places;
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
/// Appends an alternative to the last rule and returns its index.
uint32_t AddAlternative(RuleGraph& g, bool terminal);
/// Appends a reference to the last alternative.
inline void AddReference(RuleGraph& g, int16_t r) { g.references.push_back(r); }

}  // namespace syllables
