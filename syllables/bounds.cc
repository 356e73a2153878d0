// SPDX-License-Identifier: MIT
#include "syllables/bounds.h"

#include <algorithm>

namespace syllables {
namespace {

// A rule's entry in the tables below: its bound once known, or a mark.
constexpr int32_t kUnknown = INT32_MIN;
/// The rule's bound is being computed further up.
constexpr int32_t kActive = INT32_MIN + 1;

/// Sums are held at 32767 and -32768 instead of wrapping around, in both
/// walks.
int Saturate(int sum) { return std::clamp<int>(sum, INT16_MIN, INT16_MAX); }

/// The references that are followed are 1 to LastFollowed; any other adds
/// nothing to a sum.
unsigned LastFollowed(const RuleGraph& g) { return static_cast<unsigned>(std::min(RuleCount(g), kMaxRules)); }

/// What the walk keeps: the least counts. A rule's minimum is the least of
/// its alternatives'; one that is being computed further up is cut and
/// adds 1000.
struct Least {
  /// A rule's bound before its first alternative.
  static constexpr int16_t kStart = INT16_MAX;
  /// Whether a rule from which a cycle can be reached has the bound 1000
  /// from the start.
  static constexpr bool kCyclesUnbounded = false;
  static int16_t Keep(int16_t a, int16_t b) { return std::min(a, b); }
  /// The bound of an alternative: read from the file for a terminal,
  /// computed for a sequence.
  static int16_t& Of(AlternativeNode& node) { return node.min; }
  static int16_t Of(const AlternativeNode& node) { return node.min; }
};

/// What the walk keeps: the greatest counts. A rule's maximum is the
/// greatest of its alternatives', and at least 0; a rule from which a cycle
/// can be reached has the maximum 1000 from the start. Every other rule
/// reaches only rules like itself, so no rule under computation is met and
/// the order of computing does not matter.
struct Greatest {
  static constexpr int16_t kStart = 0;
  static constexpr bool kCyclesUnbounded = true;
  static int16_t Keep(int16_t a, int16_t b) { return std::max(a, b); }
  static int16_t& Of(AlternativeNode& node) { return node.max; }
  static int16_t Of(const AlternativeNode& node) { return node.max; }
};

/// A rule whose bound is being computed, while the bound of a rule that it
/// refers to is computed first: where its computation stands. The rules
/// under computation are kept on a stack of these, innermost last, rather
/// than on the call stack; a rule stands there at most once, so the stack
/// holds at most every rule that a reference can name, and one frame below
/// them.
struct Frame {
  /// The rule, 0 for the frame at the bottom.
  int rule;
  /// The alternative being summed (while `summing`) or the next one to
  /// look at, and the end of the rule's alternatives.
  uint32_t alt;
  uint32_t alt_end;
  /// The references of that alternative not yet added.
  const int16_t* next;
  const int16_t* end;
  /// Their sum so far.
  int sum;
  /// True while alternative `alt` is being summed.
  bool summing;
  /// True when a reference of it named a rule under computation.
  bool cut;
  /// The bound of the rule over the alternatives done so far.
  int16_t bound;
};

// One bound of every sequence alternative, in file order, as ComputeBounds
// takes them: at each alternative's turn the sum of its references, where a
// rule whose bound is not known is computed on the way, from the bounds of
// its alternatives, and a reference to a rule whose bound is being computed
// further up is cut and adds 1000. A rule's bound, once computed, is kept,
// even when a cut further down entered into it.
template <typename Policy>
struct BoundsWalk {
  /// The alternatives and references of the grammar.
  AlternativeNode* const alternatives;
  const uint32_t alternative_count;
  const int16_t* const references;
  const RuleGraph& g;
  const unsigned followed;
  /// For each followed reference, what it adds to a sum: the bound of the
  /// rule it names, or a mark while that is not known.
  std::vector<int32_t> table;
  int32_t* const bound_of;
  /// The alternative whose turn it is.
  uint32_t turn = 0;
  /// For each alternative, whether the sum taken while a rule was computed
  /// has been stored in it ahead of its turn; all 0 at the start.
  std::vector<uint8_t>& kept;
  /// The alternative whose turn it is, at the bottom, and above it the
  /// rules whose bounds are being computed.
  std::vector<Frame> stack;

  /// A walk over `graph`, whose rules from which a cycle can be reached
  /// `recursive` marks, with `kept_ahead` (one 0 for each alternative) for
  /// its marks.
  BoundsWalk(RuleGraph& graph, const std::vector<uint8_t>& recursive, std::vector<uint8_t>& kept_ahead)
      : alternatives(graph.alternatives.begin()),
        alternative_count(static_cast<uint32_t>(graph.alternatives.size())),
        references(graph.references.begin()),
        g(graph),
        followed(LastFollowed(graph)),
        table(followed + 1, kUnknown),
        bound_of(table.data()),
        kept(kept_ahead) {
    stack.reserve(followed + 1);
    if constexpr (Policy::kCyclesUnbounded)
      for (unsigned r = 1; r <= followed; ++r)
        if (recursive[r]) table[r] = kUnboundedCount;
  }

  /// The references of alternative `alt`: [first, end).
  const int16_t* FirstReference(uint32_t alt) const { return references + alternatives[alt].first_reference; }
  const int16_t* EndReference(uint32_t alt) const { return references + syllables::EndReference(g, alt); }

  /// Moves frame `f` on to its next sequence alternative, taking in the
  /// terminals before it; false when none is left.
  bool NextSequence(Frame& f) const {
    for (; f.alt < f.alt_end; ++f.alt) {
      const AlternativeNode& node = alternatives[f.alt];
      if (!node.terminal) {
        f.next = FirstReference(f.alt);
        f.end = EndReference(f.alt);
        f.sum = 0;
        f.cut = false;
        f.summing = true;
        return true;
      }
      f.bound = Policy::Keep(f.bound, Policy::Of(node));
    }
    return false;
  }

  /// Starts rule `a`, whose bound is neither known nor being computed.
  void Enter(int a) {
    bound_of[a] = kActive;
    stack.push_back(Frame{a, FirstAlternative(g, a), EndAlternative(g, a), nullptr, nullptr, 0, false, false,
                          Policy::kStart});
  }

  /// `sum` plus the references [r, end) of the alternative whose turn it
  /// is, the rules whose bounds are not known computed on the way.
  /// The sum of an alternative that met no rule under computation is the
  /// one that its turn would give (the rules it refers to are known by then
  /// and stay as they are), so it is kept when the turn is still ahead.
  int16_t Sum(const int16_t* r, const int16_t* end, int sum) {
    stack.clear();
    stack.push_back(Frame{0, turn, turn + 1, r, end, sum, true, false, 0});
    for (;;) {
      Frame& f = stack.back();
      int down = 0;
      while (f.next < f.end) {
        const int reference = *f.next++;
        if (static_cast<unsigned>(reference - 1) >= followed) continue;
        int32_t m = bound_of[reference];
        if (m < INT16_MIN) {
          if (m != kActive) {
            down = reference;
            break;
          }
          f.cut = true;
          m = kUnboundedCount;
        }
        f.sum = Saturate(f.sum + m);
      }
      if (down != 0) {
        Enter(down);
        continue;
      }
      if (f.rule == 0) return static_cast<int16_t>(f.sum);
      if (f.summing) {
        const int16_t sum = static_cast<int16_t>(f.sum);
        if (!f.cut && f.alt > turn) {
          Policy::Of(alternatives[f.alt]) = sum;
          kept[f.alt] = 1;
        }
        f.bound = Policy::Keep(f.bound, sum);
        f.summing = false;
        ++f.alt;
      }
      if (NextSequence(f)) continue;
      const int16_t m = f.bound;
      bound_of[f.rule] = m;
      stack.pop_back();
      Frame& up = stack.back();
      up.sum = Saturate(up.sum + m);
    }
  }

  /// Gives every sequence alternative its bound, in file order.
  /// Alternatives kept ahead of their turn are done; no rule is under
  /// computation at a turn.
  void Run() {
    for (turn = 0; turn < alternative_count; ++turn) {
      AlternativeNode& node = alternatives[turn];
      if (node.terminal || kept[turn]) continue;
      // The references up to the first rule whose bound is not known,
      // without a stack; most alternatives end there.
      const int16_t* r = FirstReference(turn);
      const int16_t* const end = EndReference(turn);
      int sum = 0;
      for (; r < end; ++r) {
        const int reference = *r;
        if (static_cast<unsigned>(reference - 1) >= followed) continue;
        const int32_t m = bound_of[reference];
        if (m < INT16_MIN) break;
        sum = Saturate(sum + m);
      }
      Policy::Of(node) = r == end ? static_cast<int16_t>(sum) : Sum(r, end, sum);
    }
  }
};

}  // namespace

void ComputeBounds(RuleGraph& g, const std::vector<uint8_t>& recursive) {
  // The two walks do not touch each other's bounds or tables; each table
  // is gone before the next walk starts, and they take turns with the
  // marks of the alternatives kept ahead.
  std::vector<uint8_t> kept(g.alternatives.size(), 0);
  BoundsWalk<Greatest>(g, recursive, kept).Run();
  std::fill(kept.begin(), kept.end(), 0);
  BoundsWalk<Least>(g, recursive, kept).Run();
}

}  // namespace syllables
