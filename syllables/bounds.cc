// SPDX-License-Identifier: MIT
#include "syllables/bounds.h"

#include <algorithm>

namespace syllables {
namespace {

// A rule's entry in the tables below: its bound once known, or a mark.
constexpr int32_t kUnknown = INT32_MIN;
/// The rule's minimum is being computed further up.
constexpr int32_t kActive = INT32_MIN + 1;

/// Sums are held at 32767 and -32768 instead of wrapping around.
int Saturate(int sum) { return std::clamp<int>(sum, INT16_MIN, INT16_MAX); }

/// The references that are followed are 1 to LastFollowed; any other adds
/// nothing to a sum.
unsigned LastFollowed(const RuleGraph& g) { return static_cast<unsigned>(std::min(RuleCount(g), kMaxRules)); }

// The maxima. They do not depend on the order of computing: a rule from
// which a cycle can be reached has the maximum 1000, and every other rule
// reaches only rules like itself, none of them under computation.
struct Maxima {
  const RuleGraph& g;
  const unsigned followed;
  /// What each followed reference adds to a maximum: the maximum of the
  /// rule it names, once known.
  std::vector<int32_t> table;

  Maxima(const RuleGraph& graph, const std::vector<uint8_t>& recursive)
      : g(graph), followed(LastFollowed(graph)), table(followed + 1, kUnknown) {
    for (unsigned r = 1; r <= followed; ++r)
      if (recursive[r]) table[r] = kUnboundedCount;
  }

  /// The greatest sum of the references [r, end) of a sequence
  /// alternative; with `known`, every rule they name has its maximum.
  template <bool known>
  int16_t Sum(const int16_t* r, const int16_t* end) {
    int sum = 0;
    for (; r < end; ++r) {
      const int reference = *r;
      if (static_cast<unsigned>(reference - 1) >= followed) continue;
      int32_t m = table[reference];
      if (!known && m == kUnknown) m = Rule(reference);
      sum = Saturate(sum + m);
    }
    return static_cast<int16_t>(sum);
  }

  const int16_t* FirstReference(uint32_t alt) const { return g.references.begin() + g.alternatives[alt].first_reference; }
  const int16_t* EndReference(uint32_t alt) const { return g.references.begin() + syllables::EndReference(g, alt); }

  /// The maximum of rule `b`, which is not recursive: the greatest of its
  /// alternatives, and at least 0.
  int16_t Rule(int b) {
    int16_t m = 0;
    for (uint32_t alt = FirstAlternative(g, b), end = EndAlternative(g, b); alt < end; ++alt) {
      const AlternativeNode& node = g.alternatives[alt];
      m = std::max(m, node.terminal ? node.max : Sum<false>(FirstReference(alt), EndReference(alt)));
    }
    table[b] = m;
    return m;
  }

  /// Gives the sequence alternatives [first, end) their maxima.
  void Store(RuleGraph& graph, uint32_t first, uint32_t end) {
    for (uint32_t alt = first; alt < end; ++alt) {
      AlternativeNode& node = graph.alternatives[alt];
      if (!node.terminal) node.max = Sum<true>(FirstReference(alt), EndReference(alt));
    }
  }
};

void ComputeMaxima(RuleGraph& g, const std::vector<uint8_t>& recursive) {
  Maxima m(g, recursive);
  for (unsigned r = 1; r <= m.followed; ++r)
    if (m.table[r] == kUnknown) m.Rule(static_cast<int>(r));
  m.Store(g, 0, static_cast<uint32_t>(g.alternatives.size()));
}

// The minima, in the order of ComputeBounds, with the cuts that it makes.
struct Minima {
  /// The alternatives and references of the grammar.
  AlternativeNode* const alternatives;
  const uint32_t alternative_count;
  const int16_t* const references;
  const uint32_t reference_count;
  const RuleGraph& g;
  const unsigned followed;
  /// For each followed reference, what it adds to a minimum: the minimum of
  /// the rule it names, or a mark while that is not known. A minimum keeps
  /// the value computed first, even when a cut further down entered into it.
  std::vector<int32_t> table;
  int32_t* const min_of;
  /// The alternative whose turn it is in ComputeBounds.
  uint32_t turn = 0;
  /// For each alternative, whether the sum taken while a rule was computed
  /// has been stored in it ahead of its turn.
  std::vector<uint8_t> kept;

  explicit Minima(RuleGraph& graph)
      : alternatives(graph.alternatives.begin()),
        alternative_count(static_cast<uint32_t>(graph.alternatives.size())),
        references(graph.references.begin()),
        reference_count(static_cast<uint32_t>(graph.references.size())),
        g(graph),
        followed(LastFollowed(graph)),
        table(followed + 1, kUnknown),
        min_of(table.data()),
        kept(graph.alternatives.size(), 0) {}

  /// The references of alternative `alt`: [first, end).
  const int16_t* FirstReference(uint32_t alt) const {
    return references + alternatives[alt].first_reference;
  }
  const int16_t* EndReference(uint32_t alt) const {
    return references + (alt + 1 < alternative_count ? alternatives[alt + 1].first_reference : reference_count);
  }

  /// The least sum of the references [r, end) of a sequence alternative;
  /// `cut` is set when one names a rule whose minimum is being computed
  /// further up, which then adds 1000.
  [[gnu::always_inline]] int16_t Sum(const int16_t* r, const int16_t* end, bool& cut) {
    int least = 0;
    for (; r < end; ++r) {
      const int reference = *r;
      if (static_cast<unsigned>(reference - 1) >= followed) continue;
      int32_t m = min_of[reference];
      if (m < INT16_MIN) {
        if (m == kActive) {
          cut = true;
          m = kUnboundedCount;
        } else {
          m = Rule(reference);
        }
      }
      least = Saturate(least + m);
    }
    return static_cast<int16_t>(least);
  }

  // A rule whose minimum is not known and not being computed. The sum of
  // an alternative that met no rule under computation is the one that its
  // turn would give (the rules it refers to are known by then and stay as
  // they are), so it is kept when the turn is still ahead.
  int16_t Rule(int a) {
    min_of[a] = kActive;
    int16_t m = INT16_MAX;
    for (uint32_t alt = FirstAlternative(g, a), end = EndAlternative(g, a); alt < end; ++alt) {
      AlternativeNode& node = alternatives[alt];
      int16_t sum = node.min;
      if (!node.terminal) {
        bool cut = false;
        sum = Sum(FirstReference(alt), EndReference(alt), cut);
        if (!cut && alt > turn) {
          node.min = sum;
          kept[alt] = 1;
        }
      }
      m = std::min(m, sum);
    }
    min_of[a] = m;
    return m;
  }
};

void ComputeMinima(RuleGraph& g) {
  Minima b(g);
  // Every alternative's minimum in file order. Alternatives kept ahead of
  // their turn are done; no rule is under computation at a turn.
  for (b.turn = 0; b.turn < b.alternative_count; ++b.turn) {
    AlternativeNode& node = b.alternatives[b.turn];
    if (node.terminal || b.kept[b.turn]) continue;
    bool cut = false;
    node.min = b.Sum(b.FirstReference(b.turn), b.EndReference(b.turn), cut);
  }
}

}  // namespace

void ComputeBounds(RuleGraph& g, const std::vector<uint8_t>& recursive) {
  // The minima and the maxima do not touch each other's tables, and a
  // maximum does not depend on the order of computing.
  ComputeMaxima(g, recursive);
  ComputeMinima(g);
}

}  // namespace syllables
