#include "syllables/bounds.h"

#include <algorithm>

namespace syllables {
namespace {

// A rule's entry in the tables below: its bound once known, or a mark.
constexpr int32_t kUnknown = INT32_MIN;
/// The rule's minimum is being computed further up.
constexpr int32_t kActive = INT32_MIN + 1;

// What ComputeBounds has stored in a sequence alternative ahead of its
// turn.
constexpr uint8_t kMinKept = 1;
constexpr uint8_t kMaxKept = 2;

struct Bounds {
  /// The alternatives and references of the grammar.
  AlternativeNode* const alternatives;
  const uint32_t alternative_count;
  const int16_t* const references;
  const uint32_t reference_count;
  const RuleGraph& g;
  /// The references that are followed are 1 to `followed`; any other adds
  /// nothing to a sum.
  const unsigned followed;
  /// For each followed reference, what it adds to a minimum: the minimum of
  /// the rule it names, or a mark while that is not known. A minimum keeps
  /// the value computed first, even when a cut further down entered into it.
  std::vector<int32_t> min_table;
  int32_t* const min_of;
  /// What each followed reference adds to a maximum, likewise; 1000 from
  /// the start for a rule from which a cycle can be reached.
  std::vector<int32_t> max_table;
  int32_t* const max_of;
  /// The alternative whose turn it is in ComputeBounds.
  uint32_t turn = 0;
  /// For each alternative, kMinKept and kMaxKept once the sum taken while
  /// a rule was computed has been stored in it ahead of its turn.
  std::vector<uint8_t> kept;

  Bounds(RuleGraph& graph, const std::vector<uint8_t>& recursive)
      : alternatives(graph.alternatives.begin()),
        alternative_count(static_cast<uint32_t>(graph.alternatives.size())),
        references(graph.references.begin()),
        reference_count(static_cast<uint32_t>(graph.references.size())),
        g(graph),
        followed(static_cast<unsigned>(std::min(RuleCount(graph), kMaxRules))),
        min_table(followed + 1, kUnknown),
        min_of(min_table.data()),
        max_table(followed + 1, kUnknown),
        max_of(max_table.data()),
        kept(graph.alternatives.size(), 0) {
    for (unsigned r = 1; r <= followed; ++r)
      if (recursive[r]) max_of[r] = kUnboundedCount;
  }

  bool Followed(int reference) const { return static_cast<unsigned>(reference - 1) < followed; }

  /// The references of alternative `alt`: [first, end).
  const int16_t* FirstReference(uint32_t alt) const {
    return references + alternatives[alt].first_reference;
  }
  const int16_t* EndReference(uint32_t alt) const {
    return references + (alt + 1 < alternative_count ? alternatives[alt + 1].first_reference : reference_count);
  }

  /// The least sum of the references [r, end) of a sequence alternative;
  /// `cut` is set when one names a rule whose minimum is being computed
  /// further up, which then adds 1000. With `max`, the greatest sum goes
  /// there, in the same pass.
  [[gnu::always_inline]] int16_t SumOfMinima(const int16_t* r, const int16_t* end, bool& cut,
                                             int16_t* max = nullptr) {
    int least = 0, greatest = 0;
    for (; r < end; ++r) {
      const int reference = *r;
      if (!Followed(reference)) continue;
      int32_t m = min_of[reference];
      if (m < INT16_MIN) {
        if (m == kActive) {
          cut = true;
          m = kUnboundedCount;
        } else {
          m = RuleMin(reference);
        }
      }
      least = Saturate(least + m);
      if (max != nullptr) {
        int32_t n = max_of[reference];
        if (n == kUnknown) n = RuleMax(reference);
        greatest = Saturate(greatest + n);
      }
    }
    if (max != nullptr) *max = static_cast<int16_t>(greatest);
    return static_cast<int16_t>(least);
  }

  /// The greatest sum of the references [r, end) of a sequence
  /// alternative.
  [[gnu::always_inline]] int16_t SumOfMaxima(const int16_t* r, const int16_t* end) {
    int sum = 0;
    for (; r < end; ++r) {
      const int reference = *r;
      if (!Followed(reference)) continue;
      int32_t m = max_of[reference];
      if (m == kUnknown) m = RuleMax(reference);
      sum = Saturate(sum + m);
    }
    return static_cast<int16_t>(sum);
  }

  // A rule whose minimum is not known and not being computed. The sum of
  // an alternative that met no rule under computation is the one that its
  // turn would give (the rules it refers to are known by then and stay as
  // they are), so it is kept when the turn is still ahead.
  int16_t RuleMin(int a) {
    min_of[a] = kActive;
    int16_t m = INT16_MAX;
    for (uint32_t alt = FirstAlternative(g, a), end = EndAlternative(g, a); alt < end; ++alt) {
      AlternativeNode& node = alternatives[alt];
      int16_t sum = node.min;
      if (!node.terminal) {
        // The maximum comes along unless it is known; it does not depend
        // on the order of computing and is kept in any case.
        bool cut = false;
        int16_t max;
        const bool with_max = !(kept[alt] & kMaxKept);
        sum = SumOfMinima(FirstReference(alt), EndReference(alt), cut, with_max ? &max : nullptr);
        if (with_max) {
          node.max = max;
          kept[alt] |= kMaxKept;
        }
        if (!cut && alt > turn) {
          node.min = sum;
          kept[alt] |= kMinKept;
        }
      }
      m = std::min(m, sum);
    }
    min_of[a] = m;
    return m;
  }

  // No cut is needed: a rule that is not recursive reaches no cycle. A
  // maximum does not depend on the order of computing, so each sum is
  // kept when the alternative's turn is still ahead.
  int16_t RuleMax(int b) {
    int16_t m = 0;
    for (uint32_t alt = FirstAlternative(g, b), end = EndAlternative(g, b); alt < end; ++alt) {
      AlternativeNode& node = alternatives[alt];
      int16_t sum = node.max;
      if (!node.terminal) {
        sum = SumOfMaxima(FirstReference(alt), EndReference(alt));
        node.max = sum;
        kept[alt] |= kMaxKept;
      }
      m = std::max(m, sum);
    }
    max_of[b] = m;
    return m;
  }

  /// Sums are held at 32767 and -32768 instead of wrapping around.
  static int Saturate(int sum) { return std::clamp<int>(sum, INT16_MIN, INT16_MAX); }
};

}  // namespace

void ComputeBounds(RuleGraph& g, const std::vector<uint8_t>& recursive) {
  Bounds b(g, recursive);
  // Every alternative's minimum in file order, its maximum alongside; the
  // two do not touch each other's tables, and a maximum does not depend on
  // the order at all. Alternatives kept ahead of their turn are done; no
  // rule is under computation at a turn.
  for (b.turn = 0; b.turn < b.alternative_count; ++b.turn) {
    AlternativeNode& node = b.alternatives[b.turn];
    const uint8_t kept = b.kept[b.turn];
    if (node.terminal || (kept & kMinKept)) continue;
    bool cut = false;
    int16_t max;
    const bool with_max = !(kept & kMaxKept);
    node.min = b.SumOfMinima(b.FirstReference(b.turn), b.EndReference(b.turn), cut, with_max ? &max : nullptr);
    if (with_max) node.max = max;
  }
}

}  // namespace syllables
