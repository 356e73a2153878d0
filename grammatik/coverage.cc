// SPDX-License-Identifier: MIT
#include "grammatik/coverage.h"

#include <deque>

namespace grammatik {
namespace {

/// How a rule is first reached from the start: the alternative of the
/// rule before it and the factor in it.
struct Step {
  uint32_t alternative = 0;
  uint32_t factor = 0;
  bool reached = false;
};

}  // namespace

Coverage CoverAlternatives(const SentenceGrammar& g, const GrammarFacts& facts, int32_t root) {
  Coverage coverage;
  const auto nodes = static_cast<size_t>(g.node_count());
  // The shortest ways from the start through alternatives that can end.
  std::vector<Step> reached(nodes);
  reached[static_cast<size_t>(root)].reached = true;
  std::deque<int32_t> queue{root};
  while (!queue.empty()) {
    const int32_t node = queue.front();
    queue.pop_front();
    for (uint32_t a = g.FirstAlternative(node); a < g.EndAlternative(node); ++a) {
      if (facts.alternative_height[a] == kNoDerivation) continue;
      for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) {
        const int32_t next = g.factor(i).node;
        if (next == kWord || reached[static_cast<size_t>(next)].reached) continue;
        reached[static_cast<size_t>(next)] = {a, i, true};
        queue.push_back(next);
      }
    }
  }

  std::vector<uint8_t> taken(g.alternative_count(), 0);
  const auto source_alternatives = static_cast<uint32_t>(g.grammar().alternatives.size());
  std::vector<Step> route;
  for (uint32_t target = 0; target < source_alternatives; ++target) {
    const int32_t owner = g.NodeOf(target);
    if (taken[target] != 0 || !reached[static_cast<size_t>(owner)].reached ||
        facts.alternative_height[target] == kNoDerivation)
      continue;
    // The way from the start to the target's rule, first step first.
    route.clear();
    for (int32_t node = owner; node != root;) {
      const Step& step = reached[static_cast<size_t>(node)];
      route.insert(route.begin(), step);
      node = g.NodeOf(step.alternative);
    }
    // A rule to derive, and how far along the route it stands (route.size()
    // for the target's rule, -1 off the route); a word (node kWord).
    struct Task {
      int32_t node;
      int64_t on_route;
      uint32_t factor;
    };
    Derivation d;
    std::vector<Task> tasks{{root, 0, 0}};
    while (!tasks.empty()) {
      const Task task = tasks.back();
      tasks.pop_back();
      if (task.node == kWord) {
        d.trace.push_back(static_cast<uint32_t>(RangeOf(g.factor(task.factor)).least));
        continue;
      }
      uint32_t chosen = g.EndAlternative(task.node);
      uint32_t follow = UINT32_MAX;
      if (task.on_route >= 0 && static_cast<size_t>(task.on_route) < route.size()) {
        chosen = route[static_cast<size_t>(task.on_route)].alternative;
        follow = route[static_cast<size_t>(task.on_route)].factor;
      } else if (task.on_route >= 0) {
        chosen = target;
      } else {
        // Off the route: the first alternative not taken yet that can end,
        // else the first of least height.
        for (uint32_t a = g.FirstAlternative(task.node); a < g.EndAlternative(task.node); ++a) {
          if (taken[a] == 0 && facts.alternative_height[a] != kNoDerivation) {
            chosen = a;
            break;
          }
        }
        if (chosen == g.EndAlternative(task.node)) {
          for (uint32_t a = g.FirstAlternative(task.node);; ++a) {
            if (facts.alternative_height[a] == facts.height[static_cast<size_t>(task.node)]) {
              chosen = a;
              break;
            }
          }
        }
      }
      taken[chosen] = 1;
      d.trace.push_back(chosen);
      for (uint32_t i = g.EndFactor(chosen); i-- > g.FirstFactor(chosen);)
        tasks.push_back({g.factor(i).node, i == follow ? task.on_route + 1 : -1, i});
    }
    coverage.sentences.push_back(std::move(d));
  }
  for (uint32_t a = 0; a < source_alternatives; ++a) {
    if (taken[a] != 0) continue;
    const bool linked = facts.reachable[static_cast<size_t>(g.NodeOf(a))] != 0;
    coverage.untaken.emplace_back(a, linked ? Untaken::kNoFiniteDerivation : Untaken::kUnreachable);
  }
  return coverage;
}

}  // namespace grammatik
