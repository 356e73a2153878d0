// SPDX-License-Identifier: MIT
#include "grammatik/graph.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <deque>
#include <string>

namespace grammatik {
namespace {

/// The most rules a cycle's message names.
constexpr size_t kNamesShown = 8;

// Calls `visit` with every node that node `v` refers to, in order.
template <typename Visit>
void ForEachReference(const ReferenceGraph& g, int v, Visit visit) {
  // Row v starts at word v * words: with 100 nodes a row takes 2 words, and row 3 starts at word
  // 6.
  const uint64_t* row = g.bits.data() + static_cast<size_t>(v) * g.words;
  for (size_t w = 0; w < g.words; ++w) {
    // word &= word - 1 clears the lowest set bit, so the targets come in ascending order, each
    // once. Bit 3 of the row's second word is node 67.
    for (uint64_t word = row[w]; word != 0; word &= word - 1)
      visit(static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(word))));
  }
}

// The strongly connected parts of the graph (Tarjan), each as its nodes,
// and the references of its depth-first walk that lead back to a node on
// the walk's way.
struct Components {
  const ReferenceGraph& graph;
  // index is the order in which the walk met a node, -1 before that; low is the smallest index
  // found so far that the node leads back to within its part.
  std::vector<int> index, low;
  // on_stack holds until the node's part is complete, on_way only while the node's own Visit is
  // running. A node can thus be on the stack but no longer on the way.
  std::vector<bool> on_stack;
  std::vector<bool> on_way;
  std::vector<int> stack;
  int counter = 0;
  std::vector<std::vector<int>> found;
  std::vector<std::pair<int, int>> closing;

  // Constructing the object does the whole walk, from node 0 first and then from each node not yet
  // met, so found and closing are complete afterwards.
  explicit Components(const ReferenceGraph& g)
      : graph(g), index(g.nodes, -1), low(g.nodes, 0), on_stack(g.nodes, false), on_way(g.nodes, false) {
    for (size_t v = 0; v < g.nodes; ++v)
      if (index[v] < 0) Visit(static_cast<int>(v));
  }

  void Visit(int v) {
    const size_t at = static_cast<size_t>(v);
    index[at] = low[at] = counter++;
    stack.push_back(v);
    on_stack[at] = true;
    on_way[at] = true;
    ForEachReference(graph, v, [&](int w) {
      const size_t to = static_cast<size_t>(w);
      if (index[to] < 0) {
        Visit(w);
        low[at] = std::min(low[at], low[to]);
      } else if (on_stack[to]) {
        // A node that has left the stack belongs to a finished part. Taking its index into account
        // would keep v from being seen as the root of its own part.
        low[at] = std::min(low[at], index[to]);
      }
      // Tested after the call of Visit(w), which has cleared on_way[w] again, so a reference that
      // led to a new node is not recorded. A node that refers to itself is, since v is still on
      // the way.
      if (on_way[to]) closing.emplace_back(v, w);
    });
    on_way[at] = false;
    // Only the first node met of a part keeps low equal to index; the part is then v and
    // everything above it on the stack.
    if (low[at] != index[at]) return;
    std::vector<int> component;
    int w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack[static_cast<size_t>(w)] = false;
      component.push_back(w);
    } while (w != v);
    found.push_back(std::move(component));
  }
};

// Node 0 has no entry in names, so rule k is found at k - 1.
std::string NameOf(const std::vector<std::string_view>& names, int node) {
  return node == 0 ? std::string("Startregel") : std::string(names[static_cast<size_t>(node - 1)]);
}

// A shortest way from `start` back to itself within `members`, as the
// nodes after `start`, ending with `start`.
std::vector<int> CycleFrom(const ReferenceGraph& g, int start, const std::vector<bool>& members) {
  // A breadth-first search, so the first reference back to start closes a shortest cycle.
  // came_from also serves as the mark of nodes already met.
  std::vector<int> came_from(g.nodes, -1);
  std::deque<int> queue{start};
  int last = -1;
  while (!queue.empty() && last < 0) {
    const int v = queue.front();
    queue.pop_front();
    ForEachReference(g, v, [&](int w) {
      // ForEachReference cannot be stopped early, so the remaining targets are skipped here once
      // the cycle is closed.
      if (last >= 0 || !members[static_cast<size_t>(w)]) return;
      if (w == start) {
        last = v;
        return;
      }
      if (came_from[static_cast<size_t>(w)] >= 0) return;
      came_from[static_cast<size_t>(w)] = v;
      queue.push_back(w);
    });
  }
  std::vector<int> path{start};
  if (last < 0) return path;
  // For 2 -> 5 -> 7 -> 2, last is 7 and the path grows to 2, 7, 5; reversing all but the start
  // gives 2, 5, 7, and the rotation 5, 7, 2. When start refers to itself, last is start and the
  // path is start alone.
  for (int v = last; v != start; v = came_from[static_cast<size_t>(v)]) path.push_back(v);
  std::reverse(path.begin() + 1, path.end());
  std::rotate(path.begin(), path.begin() + 1, path.end());
  return path;
}

// A cycle to report: the rule it is reported at and its way back there.
struct Cycle {
  int start;
  std::vector<int> path;
};

Diagnostic CycleWarning(const ReferenceGraph& g, const std::vector<std::string_view>& names, const Cycle& cycle,
                        const std::vector<std::optional<Span>>& places) {
  // The arguments are set only at the end, because the text of the way grows in the loop that adds
  // the notes.
  Diagnostic d = Make(Kind::kRecursion, g.names[static_cast<size_t>(cycle.start)]);
  std::string way = NameOf(names, cycle.start);
  int from = cycle.start;
  for (size_t i = 0; i < cycle.path.size(); ++i) {
    const int to = cycle.path[i];
    if (i < kNamesShown) {
      way += " -> " + NameOf(names, to);
      // The start rule's reference gets a note without a place, whatever places[i] holds.
      if (from == 0)
        AddNote(d, Kind::kNoteStartRuleRefers, std::nullopt, {NameOf(names, to)});
      else if (to == 0)
        AddNote(d, Kind::kNoteRefersToStart, places[i], {NameOf(names, from)});
      else
        AddNote(d, Kind::kNoteRefersHere, places[i], {NameOf(names, from), NameOf(names, to)});
    } else if (i == kNamesShown) {
      // Added once, at the ninth step; later steps add neither a name nor a note, so places needs
      // at most kNamesShown entries.
      way += " -> ...";
    }
    from = to;
  }
  d.arguments = {NameOf(names, cycle.start), way};
  return d;
}

}  // namespace

void StartGraph(ReferenceGraph& graph, int rule_count) {
  graph.nodes = static_cast<size_t>(rule_count) + 1;
  // Rounded up to whole words: 64 nodes need 1 word, 65 need 2.
  graph.words = (graph.nodes + 63) / 64;
  graph.bits.assign(graph.nodes * graph.words, 0);
  graph.names.assign(graph.nodes, Span{});
  // Must come after the sizes are set, since AddReference drops any node that is not below
  // graph.nodes. For the same reason StartGraph has to run before StartRule and the other calls of
  // AddReference.
  if (rule_count > 0) AddReference(graph, 0, 1);
}

void StartRule(ReferenceGraph& graph, int rule, Span name) {
  if (static_cast<size_t>(rule) < graph.nodes) graph.names[static_cast<size_t>(rule)] = name;
}

void AddReference(ReferenceGraph& graph, int rule, int target) {
  // A negative number becomes a huge size_t, so this one comparison turns it away as well. Adding
  // the same reference twice leaves the bit set.
  if (static_cast<size_t>(rule) >= graph.nodes || static_cast<size_t>(target) >= graph.nodes) return;
  graph.bits[static_cast<size_t>(rule) * graph.words + static_cast<size_t>(target) / 64] |=
      uint64_t{1} << (static_cast<size_t>(target) % 64);
}

bool Refers(const ReferenceGraph& graph, int from, int to) {
  if (static_cast<size_t>(from) >= graph.nodes || static_cast<size_t>(to) >= graph.nodes) return false;
  return (graph.bits[static_cast<size_t>(from) * graph.words + static_cast<size_t>(to) / 64] >>
          (static_cast<size_t>(to) % 64)) & 1;
}

std::vector<bool> ReachedFromStart(const ReferenceGraph& g) {
  std::vector<bool> reached(g.nodes, false);
  // A graph that StartGraph has not set up has no node 0 to start from.
  if (g.nodes == 0) return reached;
  std::deque<int> queue{0};
  reached[0] = true;
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    ForEachReference(g, v, [&](int w) {
      if (!reached[static_cast<size_t>(w)]) {
        reached[static_cast<size_t>(w)] = true;
        queue.push_back(w);
      }
    });
  }
  return reached;
}

std::vector<std::vector<int>> RecursiveParts(const ReferenceGraph& g) {
  Components components(g);
  std::vector<std::vector<int>> parts;
  for (std::vector<int>& component : components.found) {
    // The walk also yields each node outside any cycle as a part of its own; a single node counts
    // only if it refers to itself.
    if (component.size() == 1 && !Refers(g, component[0], component[0])) continue;
    parts.push_back(std::move(component));
  }
  return parts;
}

int FirstOfPart(const std::vector<int>& part) {
  int first = -1;
  // Node 0 is passed over unless it is alone: the part 0, 3, 1 gives 1. An empty part gives -1.
  for (int v : part)
    if ((v != 0 || part.size() == 1) && (first < 0 || v < first)) first = v;
  return first;
}

std::vector<std::pair<int, int>> ClosingReferences(const ReferenceGraph& g) {
  return Components(g).closing;
}

void CheckGraph(const ReferenceGraph& g, const std::vector<std::string_view>& names,
                const std::vector<bool>& duplicate, const PlaceFinder& find_places, DiagnosticSink& sink) {
  const size_t nodes = g.nodes;
  if (nodes <= 1) return;
  std::vector<Diagnostic> warnings;

  const std::vector<bool> reached = ReachedFromStart(g);
  for (size_t k = 1; k < nodes; ++k) {
    if (reached[k] || duplicate[k - 1]) continue;
    warnings.push_back(Make(Kind::kUnreachable, g.names[k], {NameOf(names, static_cast<int>(k))}));
  }

  // One vector serves all parts: the loop sets the bits of a part before the search and clears
  // them after it, so that no search strays into another part.
  std::vector<bool> members(nodes, false);
  std::vector<Cycle> cycles;
  for (const std::vector<int>& component : RecursiveParts(g)) {
    // The cycle is reported at the rule that stands first, not at SATZ.
    const int first = FirstOfPart(component);
    for (int v : component) members[static_cast<size_t>(v)] = true;
    // One cycle is reported for each part, even when several cycles run through it.
    cycles.push_back({first, CycleFrom(g, first, members)});
    for (int v : component) members[static_cast<size_t>(v)] = false;
  }
  // The places of the references shown, found in one go.
  std::vector<std::pair<int, int>> shown;
  for (const Cycle& cycle : cycles) {
    int from = cycle.start;
    for (size_t i = 0; i < cycle.path.size() && i < kNamesShown; ++i) {
      shown.emplace_back(from, cycle.path[i]);
      from = cycle.path[i];
    }
  }
  // The answer must have one entry per pair, in the order of shown, because the loop below cuts it
  // into consecutive slices, one per cycle.
  const std::vector<std::optional<Span>> places = shown.empty() ? std::vector<std::optional<Span>>{} : find_places(shown);
  size_t at = 0;
  for (const Cycle& cycle : cycles) {
    const size_t count = std::min(cycle.path.size(), kNamesShown);
    const std::vector<std::optional<Span>> own(places.begin() + static_cast<std::ptrdiff_t>(at),
                                               places.begin() + static_cast<std::ptrdiff_t>(at + count));
    at += count;
    warnings.push_back(CycleWarning(g, names, cycle, own));
  }

  // The sort is stable, so at equal offsets the warnings on unreached rules stay before those on
  // cycles.
  std::stable_sort(warnings.begin(), warnings.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.span.offset < b.span.offset;
  });
  for (const Diagnostic& d : warnings) sink.Report(d);
}

}  // namespace grammatik
