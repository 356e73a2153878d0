// SPDX-License-Identifier: MIT
#include "grammatik/graph.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>

namespace grammatik {
namespace {

/// The most rules a cycle's message names.
constexpr size_t kNamesShown = 8;

// The strongly connected parts of the graph (Tarjan), each as its nodes.
struct Components {
  const ReferenceGraph& graph;
  std::vector<int> index, low;
  std::vector<bool> on_stack;
  std::vector<int> stack;
  int counter = 0;
  std::vector<std::vector<int>> found;

  explicit Components(const ReferenceGraph& g)
      : graph(g), index(g.references.size(), -1), low(g.references.size(), 0), on_stack(g.references.size(), false) {}

  void Visit(int v) {
    index[v] = low[v] = counter++;
    stack.push_back(v);
    on_stack[v] = true;
    for (const RuleReference& r : graph.references[v]) {
      if (index[r.target] < 0) {
        Visit(r.target);
        low[v] = std::min(low[v], low[r.target]);
      } else if (on_stack[r.target]) {
        low[v] = std::min(low[v], index[r.target]);
      }
    }
    if (low[v] != index[v]) return;
    std::vector<int> component;
    int w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack[w] = false;
      component.push_back(w);
    } while (w != v);
    found.push_back(std::move(component));
  }
};

std::string NameOf(const std::vector<std::string_view>& names, int node) {
  return node == 0 ? std::string("Startregel") : std::string(names[static_cast<size_t>(node - 1)]);
}

// A shortest way from `start` back to itself within `members`, as the
// references taken.
std::vector<const RuleReference*> CycleFrom(const ReferenceGraph& g, int start,
                                            const std::vector<bool>& members) {
  std::vector<const RuleReference*> came_by(g.references.size(), nullptr);
  std::vector<int> came_from(g.references.size(), -1);
  std::deque<int> queue{start};
  const RuleReference* closing = nullptr;
  int last = -1;
  while (!queue.empty() && closing == nullptr) {
    const int v = queue.front();
    queue.pop_front();
    for (const RuleReference& r : g.references[v]) {
      if (!members[r.target]) continue;
      if (r.target == start) {
        closing = &r;
        last = v;
        break;
      }
      if (came_from[r.target] >= 0 || r.target == start) continue;
      came_from[r.target] = v;
      came_by[r.target] = &r;
      queue.push_back(r.target);
    }
  }
  std::vector<const RuleReference*> path;
  if (closing == nullptr) return path;
  path.push_back(closing);
  for (int v = last; v != start; v = came_from[v]) path.push_back(came_by[v]);
  std::reverse(path.begin(), path.end());
  return path;
}

Diagnostic CycleWarning(const ReferenceGraph& g, const std::vector<std::string_view>& names,
                        int start, const std::vector<bool>& members) {
  const std::vector<const RuleReference*> path = CycleFrom(g, start, members);
  Diagnostic d;
  d.severity = Severity::kWarning;
  d.category = Category::kRekursion;
  d.span = g.names[static_cast<size_t>(start)];
  std::string way = NameOf(names, start);
  int from = start;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i < kNamesShown) {
      way += " -> " + NameOf(names, path[i]->target);
      if (from == 0)
        d.notes.push_back({std::nullopt, "die Startregel SATZ verweist auf die erste Regel der Quelle, " +
                                             NameOf(names, path[i]->target)});
      else
        d.notes.push_back({path[i]->place, NameOf(names, from) + " verweist hier auf " +
                                               (path[i]->target == 0 ? std::string("die Startregel")
                                                                     : NameOf(names, path[i]->target))});
    } else if (i == kNamesShown) {
      way += " -> ...";
    }
    from = path[i]->target;
  }
  d.message = "Regel " + NameOf(names, start) + " erreicht sich selbst (" + way +
              "): silben gibt ihr und jeder Regel, die zu ihr f\x81hrt, die gr\x94\xE1te Silbenzahl 1000";
  return d;
}

}  // namespace

void StartGraph(ReferenceGraph& graph, int rule_count) {
  const size_t nodes = static_cast<size_t>(rule_count) + 1;
  graph.references.assign(nodes, {});
  graph.last_referrer.assign(nodes, -1);
  graph.names.assign(nodes, Span{});
  if (rule_count > 0) graph.references[0].push_back({1, Span{}});
}

void StartRule(ReferenceGraph& graph, int rule, Span name) {
  if (static_cast<size_t>(rule) < graph.names.size()) graph.names[static_cast<size_t>(rule)] = name;
}

void AddReference(ReferenceGraph& graph, int rule, int target, Span place) {
  const size_t nodes = graph.references.size();
  if (static_cast<size_t>(rule) >= nodes || static_cast<size_t>(target) >= nodes) return;
  if (graph.last_referrer[static_cast<size_t>(target)] == rule) return;
  graph.last_referrer[static_cast<size_t>(target)] = rule;
  graph.references[static_cast<size_t>(rule)].push_back({target, place});
}

void CheckGraph(const ReferenceGraph& g, const std::vector<std::string_view>& names,
                const std::vector<bool>& duplicate, DiagnosticSink& sink) {
  const size_t nodes = g.references.size();
  if (nodes <= 1) return;
  std::vector<Diagnostic> warnings;

  std::vector<bool> reached(nodes, false);
  std::deque<int> queue{0};
  reached[0] = true;
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    for (const RuleReference& r : g.references[static_cast<size_t>(v)]) {
      if (!reached[static_cast<size_t>(r.target)]) {
        reached[static_cast<size_t>(r.target)] = true;
        queue.push_back(r.target);
      }
    }
  }
  for (size_t k = 1; k < nodes; ++k) {
    if (reached[k] || duplicate[k - 1]) continue;
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.category = Category::kUnerreichbar;
    d.span = g.names[k];
    d.message = "Regel " + NameOf(names, static_cast<int>(k)) +
                " wird nie erreicht: keine Alternative f\x81hrt von der ersten Regel zu ihr";
    warnings.push_back(std::move(d));
  }

  Components components(g);
  for (size_t v = 0; v < nodes; ++v)
    if (components.index[v] < 0) components.Visit(static_cast<int>(v));
  std::vector<bool> members(nodes, false);
  for (const std::vector<int>& component : components.found) {
    int first = *std::min_element(component.begin(), component.end());
    if (component.size() == 1) {
      const std::vector<RuleReference>& own = g.references[static_cast<size_t>(first)];
      if (std::none_of(own.begin(), own.end(), [first](const RuleReference& r) { return r.target == first; }))
        continue;
    }
    // The cycle is reported at the rule that stands first, not at SATZ.
    if (first == 0 && component.size() > 1) {
      first = static_cast<int>(nodes);
      for (int v : component)
        if (v != 0) first = std::min(first, v);
    }
    for (int v : component) members[static_cast<size_t>(v)] = true;
    warnings.push_back(CycleWarning(g, names, first, members));
    for (int v : component) members[static_cast<size_t>(v)] = false;
  }

  std::stable_sort(warnings.begin(), warnings.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.span.offset < b.span.offset;
  });
  for (const Diagnostic& d : warnings) sink.Report(d);
}

}  // namespace grammatik
