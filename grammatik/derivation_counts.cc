// SPDX-License-Identifier: MIT
#include "grammatik/derivation_counts.h"

#include <algorithm>

namespace grammatik {
namespace {

bool Nullable(const GrammarFacts& facts, const Factor& f) {
  return f.node == kWord ? RangeOf(f).least == 0 && !RangeOf(f).empty()
                         : facts.nullable[static_cast<size_t>(f.node)] != 0;
}

/// Calls `edge(alternative, target)` for each reference of an alternative
/// of `node` whose other factors can all yield 0 syllables, the
/// alternative and the target having derivations.
template <typename Edge>
void ForEachZeroEdge(const SentenceGrammar& g, const GrammarFacts& facts, int32_t node, Edge edge) {
  for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a) {
    if (facts.alternative_height[a] == kNoDerivation) continue;
    uint32_t not_nullable = 0;
    for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) not_nullable += Nullable(facts, g.factor(i)) ? 0 : 1;
    if (not_nullable > 1) continue;
    for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) {
      const Factor& f = g.factor(i);
      if (f.node == kWord) continue;
      if (not_nullable == 1 && Nullable(facts, f)) continue;
      edge(a, f.node);
    }
  }
}

/// The rules reachable from the start in an order where a rule comes
/// after every rule it reaches through zero edges (see ForEachZeroEdge),
/// when those edges make no cycle; with `cycle`, the first cycle met.
std::vector<int32_t> ZeroOrder(const SentenceGrammar& g, const GrammarFacts& facts, ZeroCycle* cycle) {
  const auto nodes = static_cast<size_t>(g.node_count());
  // 0 not seen, 1 on the path, 2 done.
  std::vector<uint8_t> state(nodes, 0);
  std::vector<int32_t> order;
  struct Frame {
    int32_t node;
    std::vector<std::pair<uint32_t, int32_t>> edges;
    size_t next = 0;
  };
  std::vector<Frame> path;
  const auto open = [&](int32_t node) {
    Frame frame{node, {}, 0};
    ForEachZeroEdge(g, facts, node, [&](uint32_t a, int32_t to) { frame.edges.emplace_back(a, to); });
    state[static_cast<size_t>(node)] = 1;
    path.push_back(std::move(frame));
  };
  for (size_t root = 0; root < nodes; ++root) {
    if (facts.reachable[root] == 0 || facts.height[root] == kNoDerivation || state[root] != 0) continue;
    open(static_cast<int32_t>(root));
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.next == top.edges.size()) {
        state[static_cast<size_t>(top.node)] = 2;
        order.push_back(top.node);
        path.pop_back();
        continue;
      }
      const auto [alternative, to] = top.edges[top.next++];
      if (state[static_cast<size_t>(to)] == 1) {
        if (cycle != nullptr && cycle->alternatives.empty()) {
          // The path from `to` down to here, then this edge back to it.
          size_t from = 0;
          while (path[from].node != to) ++from;
          for (size_t k = from; k + 1 < path.size(); ++k)
            cycle->alternatives.push_back(path[k].edges[path[k].next - 1].first);
          cycle->alternatives.push_back(alternative);
        }
        continue;
      }
      if (state[static_cast<size_t>(to)] == 0) open(to);
    }
  }
  return order;
}

/// The strongly connected parts of the rules in `order` under their
/// references (to rules in `order` only), each a list of rules, a part
/// after every part that its rules refer to. `cyclic` gets 1 for each part
/// whose rules reach themselves.
std::vector<std::vector<int32_t>> ReferenceParts(const SentenceGrammar& g, const std::vector<int32_t>& order,
                                                 std::vector<uint8_t>& cyclic) {
  const auto nodes = static_cast<size_t>(g.node_count());
  constexpr uint32_t kOutside = 0xFFFFFFFFu;
  constexpr uint32_t kUnseen = 0xFFFFFFFEu;
  // Per rule: kOutside, kUnseen, or its number in the walk while it is on
  // the stack, then kOutside again once its part is taken.
  std::vector<uint32_t> index(nodes, kOutside);
  std::vector<uint32_t> low(nodes, 0);
  for (const int32_t node : order) index[static_cast<size_t>(node)] = kUnseen;
  std::vector<std::vector<int32_t>> parts;
  std::vector<int32_t> stack;
  struct Frame {
    int32_t node;
    uint32_t factor;
  };
  std::vector<Frame> path;
  uint32_t next_index = 0;
  const auto open = [&](int32_t node) {
    index[static_cast<size_t>(node)] = low[static_cast<size_t>(node)] = next_index++;
    stack.push_back(node);
    path.push_back({node, g.FirstFactor(g.FirstAlternative(node))});
  };
  for (const int32_t root : order) {
    if (index[static_cast<size_t>(root)] != kUnseen) continue;
    open(root);
    while (!path.empty()) {
      Frame& top = path.back();
      const auto at = static_cast<size_t>(top.node);
      const uint32_t end = g.FirstAlternative(top.node) == g.EndAlternative(top.node)
                               ? top.factor
                               : g.EndFactor(g.EndAlternative(top.node) - 1);
      if (top.factor < end) {
        const int32_t to = g.factor(top.factor++).node;
        if (to == kWord) continue;
        const uint32_t seen = index[static_cast<size_t>(to)];
        if (seen == kUnseen) {
          open(to);
        } else if (seen != kOutside) {
          low[at] = std::min(low[at], seen);
        }
        continue;
      }
      const int32_t done = top.node;
      path.pop_back();
      if (!path.empty()) {
        const auto up = static_cast<size_t>(path.back().node);
        low[up] = std::min(low[up], low[at]);
      }
      if (low[at] != index[at]) continue;
      std::vector<int32_t> part;
      int32_t member = -1;
      do {
        member = stack.back();
        stack.pop_back();
        index[static_cast<size_t>(member)] = kOutside;
        part.push_back(member);
      } while (member != done);
      parts.push_back(std::move(part));
    }
  }
  cyclic.assign(parts.size(), 0);
  for (size_t p = 0; p < parts.size(); ++p) {
    if (parts[p].size() > 1) {
      cyclic[p] = 1;
      continue;
    }
    const int32_t node = parts[p].front();
    for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a)
      for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i)
        if (g.factor(i).node == node) cyclic[p] = 1;
  }
  return parts;
}

}  // namespace

ZeroCycle FindZeroCycle(const SentenceGrammar& g, const GrammarFacts& facts) {
  ZeroCycle cycle;
  ZeroOrder(g, facts, &cycle);
  return cycle;
}

const Natural& DerivationCounts::FactorCount(const Factor& f, int count) const {
  if (f.node == kWord) {
    const WordRange range = RangeOf(f);
    return count >= range.least && count <= range.greatest ? one_ : zero_;
  }
  return Of(f.node, count);
}

void DerivationCounts::Prefixes(uint32_t alternative, int syllables,
                                std::vector<std::vector<Natural>>& prefixes) const {
  const uint32_t first = grammar_.FirstFactor(alternative);
  const uint32_t k = grammar_.EndFactor(alternative) - first;
  const size_t width = static_cast<size_t>(syllables) + 1;
  if (prefixes.size() < k + 1) prefixes.resize(k + 1);
  for (uint32_t j = 0; j <= k; ++j) prefixes[j].assign(width, Natural());
  prefixes[0][0] = Natural(1);
  // What the factors after j yield at least: the prefix of j factors is
  // needed only up to `syllables` less that.
  std::vector<int64_t> rest(k + 1, 0);
  for (uint32_t j = k; j-- > 0;) {
    const Factor& f = grammar_.factor(first + j);
    const int64_t least = f.node == kWord ? RangeOf(f).least : facts_.least[static_cast<size_t>(f.node)];
    rest[j] = std::min<int64_t>(rest[j + 1] + least, kNoDerivation);
  }
  int64_t low = 0;
  for (uint32_t j = 1; j <= k; ++j) {
    const Factor& f = grammar_.factor(first + j - 1);
    const int64_t high = syllables - rest[j];
    const int64_t factor_least = f.node == kWord ? RangeOf(f).least : facts_.least[static_cast<size_t>(f.node)];
    const int64_t factor_greatest = f.node == kWord ? RangeOf(f).greatest : syllables;
    for (int64_t t = low + factor_least; t <= high; ++t) {
      Natural& sum = prefixes[j][static_cast<size_t>(t)];
      for (int64_t u = factor_least; u <= std::min(factor_greatest, t - low); ++u) {
        const Natural& before = prefixes[j - 1][static_cast<size_t>(t - u)];
        if (before.IsZero()) continue;
        sum.AddProduct(before, FactorCount(f, static_cast<int>(u)));
      }
    }
    low += factor_least;
    if (low > syllables) break;
  }
}

DerivationCounts::DerivationCounts(const SentenceGrammar& g, const GrammarFacts& facts, int limit)
    : grammar_(g), facts_(facts), limit_(limit) {
  const auto width = static_cast<size_t>(limit) + 1;
  counts_.resize(static_cast<size_t>(g.node_count()) * width);
  const std::vector<int32_t> order = ZeroOrder(g, facts, nullptr);
  std::vector<uint32_t> position(static_cast<size_t>(g.node_count()), 0);
  for (size_t k = 0; k < order.size(); ++k) position[static_cast<size_t>(order[k])] = static_cast<uint32_t>(k);
  std::vector<uint8_t> cyclic;
  std::vector<std::vector<int32_t>> parts = ReferenceParts(g, order, cyclic);
  std::vector<std::vector<Natural>> prefixes;
  std::vector<int32_t> least(g.alternative_count());
  for (uint32_t a = 0; a < g.alternative_count(); ++a) least[a] = AlternativeLeast(g, facts, a);
  // A part after the parts it refers to, so that the counts of every rule
  // outside it are whole when it is counted.
  for (size_t p = 0; p < parts.size(); ++p) {
    std::vector<int32_t>& part = parts[p];
    if (cyclic[p] == 0) {
      // A rule that does not reach itself: every number at once, from each
      // alternative's prefix table up to the limit.
      const int32_t node = part.front();
      Natural* count = &counts_[static_cast<size_t>(node) * width];
      for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a) {
        if (least[a] > limit) continue;
        Prefixes(a, limit, prefixes);
        const std::vector<Natural>& whole = prefixes[g.EndFactor(a) - g.FirstFactor(a)];
        for (size_t s = static_cast<size_t>(least[a]); s < width; ++s) count[s].Add(whole[s]);
      }
      continue;
    }
    // Rules that reach each other: one number after the other; within one
    // number, a rule after the rules it reaches through factors of no
    // syllable.
    std::sort(part.begin(), part.end(), [&](int32_t x, int32_t y) {
      return position[static_cast<size_t>(x)] < position[static_cast<size_t>(y)];
    });
    for (int s = 0; s <= limit; ++s) {
      for (const int32_t node : part) {
        if (facts.least[static_cast<size_t>(node)] > s) continue;
        Natural& count = counts_[static_cast<size_t>(node) * width + static_cast<size_t>(s)];
        for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a) {
          if (least[a] > s) continue;
          Prefixes(a, s, prefixes);
          count.Add(prefixes[g.EndFactor(a) - g.FirstFactor(a)][static_cast<size_t>(s)]);
        }
      }
    }
  }
}

}  // namespace grammatik
