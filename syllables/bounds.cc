// SPDX-License-Identifier: MIT
#include "syllables/bounds.h"

#include <algorithm>

namespace syllables {
namespace {

// A rule's entry in the tables below: its bound once known, or a mark.
constexpr int32_t kUnknown = INT32_MIN;
/// The rule's bound is being computed further up.
constexpr int32_t kActive = INT32_MIN + 1;

/// Sums are held at 32767 and -32768 instead of wrapping around.
int Saturate(int sum) { return std::clamp<int>(sum, INT16_MIN, INT16_MAX); }

/// The references that are followed are 1 to LastFollowed; any other adds
/// nothing to a sum.
unsigned LastFollowed(const RuleGraph& g) { return static_cast<unsigned>(std::min(RuleCount(g), kMaxRules)); }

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

/// A frame for rule `rule` before its first alternative, with `bound` the
/// value it starts from.
Frame RuleFrame(const RuleGraph& g, int rule, int16_t bound) {
  return Frame{rule, FirstAlternative(g, rule), EndAlternative(g, rule), nullptr, nullptr, 0, false, false, bound};
}

// The maxima. They do not depend on the order of computing: a rule from
// which a cycle can be reached has the maximum 1000, and every other rule
// reaches only rules like itself, none of them under computation.
struct Maxima {
  const RuleGraph& g;
  const unsigned followed;
  /// What each followed reference adds to a maximum: the maximum of the
  /// rule it names, once known.
  std::vector<int32_t> table;
  /// The rules whose maxima are being computed.
  std::vector<Frame> stack;

  Maxima(const RuleGraph& graph, const std::vector<uint8_t>& recursive)
      : g(graph), followed(LastFollowed(graph)), table(followed + 1, kUnknown) {
    for (unsigned r = 1; r <= followed; ++r)
      if (recursive[r]) table[r] = kUnboundedCount;
    stack.reserve(followed + 1);
  }

  const int16_t* FirstReference(uint32_t alt) const { return g.references.begin() + g.alternatives[alt].first_reference; }
  const int16_t* EndReference(uint32_t alt) const { return g.references.begin() + syllables::EndReference(g, alt); }

  /// The greatest sum of the references [r, end) of a sequence
  /// alternative, every rule they name having its maximum.
  int16_t KnownSum(const int16_t* r, const int16_t* end) const {
    int sum = 0;
    for (; r < end; ++r) {
      const int reference = *r;
      if (static_cast<unsigned>(reference - 1) < followed) sum = Saturate(sum + table[reference]);
    }
    return static_cast<int16_t>(sum);
  }

  /// Moves frame `f` on to its next sequence alternative, taking in the
  /// terminals before it; false when none is left.
  bool NextSequence(Frame& f) const {
    for (; f.alt < f.alt_end; ++f.alt) {
      const AlternativeNode& node = g.alternatives[f.alt];
      if (!node.terminal) {
        f.next = FirstReference(f.alt);
        f.end = EndReference(f.alt);
        f.sum = 0;
        f.summing = true;
        return true;
      }
      f.bound = std::max(f.bound, node.max);
    }
    return false;
  }

  /// Starts rule `b`.
  void Enter(int b) {
    table[b] = kActive;
    stack.push_back(RuleFrame(g, b, 0));
  }

  /// The maximum of rule `b`, which is not recursive: the greatest of its
  /// alternatives, and at least 0. The maxima of the rules it reaches are
  /// computed on the way. (A rule met while its own maximum is being
  /// computed would lie on a cycle that `recursive` missed; it adds 1000,
  /// as a recursive rule does, and no rule stands on the stack twice.)
  int16_t Rule(int b) {
    stack.clear();
    Enter(b);
    for (;;) {
      Frame& f = stack.back();
      int down = 0;
      while (f.next < f.end) {
        const int reference = *f.next++;
        if (static_cast<unsigned>(reference - 1) >= followed) continue;
        int32_t m = table[reference];
        if (m < INT16_MIN) {
          if (m == kUnknown) {
            down = reference;
            break;
          }
          m = kUnboundedCount;
        }
        f.sum = Saturate(f.sum + m);
      }
      if (down != 0) {
        Enter(down);
        continue;
      }
      if (f.summing) {
        f.bound = std::max(f.bound, static_cast<int16_t>(f.sum));
        f.summing = false;
        ++f.alt;
      }
      if (NextSequence(f)) continue;
      const int16_t m = f.bound;
      table[f.rule] = m;
      stack.pop_back();
      if (stack.empty()) return m;
      Frame& up = stack.back();
      up.sum = Saturate(up.sum + m);
    }
  }

  /// Gives the sequence alternatives [first, end) their maxima.
  void Store(RuleGraph& graph, uint32_t first, uint32_t end) {
    for (uint32_t alt = first; alt < end; ++alt) {
      AlternativeNode& node = graph.alternatives[alt];
      if (!node.terminal) node.max = KnownSum(FirstReference(alt), EndReference(alt));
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
  /// The alternative whose turn it is, at the bottom, and above it the
  /// rules whose minima are being computed.
  std::vector<Frame> stack;

  explicit Minima(RuleGraph& graph)
      : alternatives(graph.alternatives.begin()),
        alternative_count(static_cast<uint32_t>(graph.alternatives.size())),
        references(graph.references.begin()),
        g(graph),
        followed(LastFollowed(graph)),
        table(followed + 1, kUnknown),
        min_of(table.data()),
        kept(graph.alternatives.size(), 0) {
    stack.reserve(followed + 1);
  }

  /// The references of alternative `alt`: [first, end).
  const int16_t* FirstReference(uint32_t alt) const {
    return references + alternatives[alt].first_reference;
  }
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
      f.bound = std::min(f.bound, node.min);
    }
    return false;
  }

  /// Starts rule `a`, whose minimum is neither known nor being computed.
  void Enter(int a) {
    min_of[a] = kActive;
    stack.push_back(RuleFrame(g, a, INT16_MAX));
  }

  /// The least sum of the references [r, end) of the alternative whose
  /// turn it is. A rule whose minimum is not known is computed on the way:
  /// the least sum of its alternatives, where a reference to a rule whose
  /// minimum is being computed further up is cut and adds 1000.
  /// The sum of an alternative that met no rule under computation is the
  /// one that its turn would give (the rules it refers to are known by then
  /// and stay as they are), so it is kept when the turn is still ahead.
  int16_t Sum(const int16_t* r, const int16_t* end) {
    stack.clear();
    stack.push_back(Frame{0, turn, turn + 1, r, end, 0, true, false, 0});
    for (;;) {
      Frame& f = stack.back();
      int down = 0;
      while (f.next < f.end) {
        const int reference = *f.next++;
        if (static_cast<unsigned>(reference - 1) >= followed) continue;
        int32_t m = min_of[reference];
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
          alternatives[f.alt].min = sum;
          kept[f.alt] = 1;
        }
        f.bound = std::min(f.bound, sum);
        f.summing = false;
        ++f.alt;
      }
      if (NextSequence(f)) continue;
      const int16_t m = f.bound;
      min_of[f.rule] = m;
      stack.pop_back();
      Frame& up = stack.back();
      up.sum = Saturate(up.sum + m);
    }
  }
};

void ComputeMinima(RuleGraph& g) {
  Minima b(g);
  // Every alternative's minimum in file order. Alternatives kept ahead of
  // their turn are done; no rule is under computation at a turn.
  for (b.turn = 0; b.turn < b.alternative_count; ++b.turn) {
    AlternativeNode& node = b.alternatives[b.turn];
    if (node.terminal || b.kept[b.turn]) continue;
    node.min = b.Sum(b.FirstReference(b.turn), b.EndReference(b.turn));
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
