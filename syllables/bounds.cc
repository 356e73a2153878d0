#include "syllables/bounds.h"

#include <algorithm>

#include "syllables/number.h"

namespace syllables {
namespace {

struct Bounds {
  const RuleGraph& g;
  const std::vector<uint8_t>& recursive;
  /// Each rule's minimum, once known. A minimum keeps the value computed
  /// first, even when a cut further down entered into it.
  std::vector<int16_t> min_table;
  std::vector<uint8_t> min_known;
  /// Rules whose minimum is being computed on the current path.
  std::vector<uint8_t> active;
  /// Each rule's maximum, once known.
  std::vector<int16_t> max_table;
  std::vector<uint8_t> max_known;

  Bounds(const RuleGraph& graph, const std::vector<uint8_t>& flags)
      : g(graph), recursive(flags) {
    size_t size = static_cast<size_t>(std::min(RuleCount(g), kMaxRules)) + 1;
    min_table.assign(size, INT16_MAX);
    min_known.assign(size, 0);
    active.assign(size, 0);
    max_table.assign(size, 0);
    max_known.assign(size, 0);
  }

  int16_t AlternativeMin(uint32_t alt) {
    const AlternativeNode& node = g.alternatives[alt];
    if (node.terminal) return node.min;
    int16_t sum = 0;
    const uint32_t end = EndReference(g, alt);
    for (uint32_t j = node.first_reference; j < end; ++j) {
      int r = g.references[j];
      if (Followed(g, r)) sum = SaturatingAdd(sum, RuleMin(r));
    }
    return sum;
  }

  int16_t RuleMin(int a) {
    if (active[a]) return kUnboundedCount;
    if (min_known[a]) return min_table[a];
    active[a] = 1;
    int16_t m = INT16_MAX;
    for (uint32_t alt = FirstAlternative(g, a); alt < EndAlternative(g, a); ++alt)
      m = std::min(m, AlternativeMin(alt));
    active[a] = 0;
    min_table[a] = m;
    min_known[a] = 1;
    return m;
  }

  int16_t AlternativeMax(uint32_t alt) {
    const AlternativeNode& node = g.alternatives[alt];
    if (node.terminal) return node.max;
    int16_t sum = 0;
    const uint32_t end = EndReference(g, alt);
    for (uint32_t j = node.first_reference; j < end; ++j) {
      int r = g.references[j];
      if (Followed(g, r)) sum = SaturatingAdd(sum, RuleMax(r));
    }
    return sum;
  }

  // No cut is needed: a rule that is not recursive reaches no cycle.
  int16_t RuleMax(int b) {
    if (recursive[b]) return kUnboundedCount;
    if (max_known[b]) return max_table[b];
    int16_t m = 0;
    for (uint32_t alt = FirstAlternative(g, b); alt < EndAlternative(g, b); ++alt)
      m = std::max(m, AlternativeMax(alt));
    max_table[b] = m;
    max_known[b] = 1;
    return m;
  }
};

}  // namespace

void ComputeBounds(RuleGraph& g, const std::vector<uint8_t>& recursive) {
  Bounds b(g, recursive);
  const uint32_t count = static_cast<uint32_t>(g.alternatives.size());
  for (uint32_t alt = 0; alt < count; ++alt) {
    if (g.alternatives[alt].terminal) continue;
    int16_t min = b.AlternativeMin(alt);
    g.alternatives[alt].min = min;
    int16_t max = b.AlternativeMax(alt);
    g.alternatives[alt].max = max;
  }
}

}  // namespace syllables
