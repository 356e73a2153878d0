// SPDX-License-Identifier: MIT
#include "syllables/recursion.h"

#include <algorithm>
#include <limits>


namespace syllables {
namespace {

constexpr uint64_t kManyLines = std::numeric_limits<uint64_t>::max();

uint64_t AddLines(uint64_t a, uint64_t b) { return a > kManyLines - b ? kManyLines : a + b; }

enum Color : uint8_t { kUnvisited, kOnStack, kDone };

struct Analysis {
  const RuleGraph& g;
  /// Depth-first state of each rule.
  std::vector<uint8_t> color;
  /// 1 when a cycle can be reached from the rule.
  std::vector<uint8_t> dirty;
  /// Index in g.references where the rule's fixed part ends: its first
  /// reference to a dirty rule, or the end of its references when clean.
  std::vector<uint32_t> prefix_end;
  /// The "regel" lines that the fixed part writes (held at kManyLines).
  std::vector<uint64_t> lines;

  /// The rules whose references are being followed, innermost last, each
  /// with the index of its next reference: at most every rule that a
  /// reference can name, and the rule the walk started from.
  struct Frame {
    int rule;
    uint32_t next;
  };
  std::vector<Frame> stack;

  explicit Analysis(const RuleGraph& graph)
      : g(graph),
        color(RuleCount(graph) + 1, kUnvisited),
        dirty(RuleCount(graph) + 1, 0),
        prefix_end(RuleCount(graph) + 1, 0),
        lines(RuleCount(graph) + 1, 0) {
    stack.reserve(static_cast<size_t>(std::min(RuleCount(graph), kMaxRules)) + 1);
  }

  /// Visits every rule reachable from `start` that is not visited yet,
  /// depth first, and finishes each once every rule it refers to is
  /// finished or on the stack.
  void Visit(int start) {
    color[start] = kOnStack;
    stack.push_back({start, FirstRuleReference(g, start)});
    while (!stack.empty()) {
      Frame& f = stack.back();
      const uint32_t end = EndRuleReference(g, f.rule);
      int down = 0;
      while (f.next < end && down == 0) {
        const int r = g.references[f.next++];
        if (Followed(g, r) && color[r] == kUnvisited) down = r;
      }
      if (down != 0) {
        color[down] = kOnStack;
        stack.push_back({down, FirstRuleReference(g, down)});
        continue;
      }
      const int v = f.rule;
      stack.pop_back();
      Finish(v);
    }
  }

  /// Works out rule v's fixed part: every rule that v refers to is now
  /// either finished or on the stack, and one on the stack lies on a
  /// cycle through v.
  void Finish(int v) {
    const uint32_t end = EndRuleReference(g, v);
    uint64_t count = 0;
    uint32_t j = FirstRuleReference(g, v);
    for (; j < end; ++j) {
      int r = g.references[j];
      if (OutOfRange(r)) {
        count = AddLines(count, 1);
      } else if (r <= RuleCount(g)) {
        if (color[r] == kOnStack || dirty[r]) {
          dirty[v] = 1;
          break;
        }
        count = AddLines(count, lines[r]);
      }
    }
    prefix_end[v] = j;
    lines[v] = count;
    color[v] = kDone;
  }
};

/// Writes the lines of fixed parts, up to the limit.
struct LineWriter {
  const Analysis& a;
  FindingSink& findings;
  uint64_t limit;
  uint64_t written = 0;
  /// True once the limit was reached and the closing line written.
  bool stopped = false;
  /// For rules 1..kMaxRules, which are written again and again: the
  /// references of the fixed part that write lines, built when first used.
  std::vector<std::vector<int16_t>> productive;
  std::vector<uint8_t> productive_built;

  LineWriter(const Analysis& analysis, FindingSink& out, uint64_t line_limit)
      : a(analysis), findings(out), limit(line_limit) {
    size_t cached = static_cast<size_t>(std::min(RuleCount(a.g), kMaxRules)) + 1;
    productive.resize(cached);
    productive_built.resize(cached, 0);
    stack.reserve(cached + 1);
  }

  bool Productive(int r) const {
    return OutOfRange(r) || (r <= RuleCount(a.g) && a.lines[r] > 0);
  }

  bool Line(int rule, int reference) {
    if (written == limit) {
      findings.Take(Finding(FindingKind::kReferenceLinesLeftOut));
      stopped = true;
      return false;
    }
    ++written;
    findings.Take(Finding(FindingKind::kReferenceOutOfRange, rule, reference));
    return true;
  }

  /// The fixed parts being written, innermost last, each with its
  /// references not yet written. A fixed part refers only to clean rules,
  /// which reach no cycle, so no rule stands twice here: at most every rule
  /// that a reference can name, and the rule the writing started from.
  struct Frame {
    int rule;
    const int16_t* next;
    const int16_t* end;
  };
  std::vector<Frame> stack;

  /// Rule v's fixed part as a frame: the references that write lines, or
  /// beyond kMaxRules all of them.
  Frame Part(int v) {
    if (static_cast<size_t>(v) < productive.size()) {
      std::vector<int16_t>& list = productive[v];
      if (!productive_built[v]) {
        for (uint32_t j = FirstRuleReference(a.g, v); j < a.prefix_end[v]; ++j)
          if (Productive(a.g.references[j])) list.push_back(a.g.references[j]);
        productive_built[v] = 1;
      }
      return {v, list.data(), list.data() + list.size()};
    }
    return {v, a.g.references.begin() + FirstRuleReference(a.g, v), a.g.references.begin() + a.prefix_end[v]};
  }

  /// Writes the lines of rule v's fixed part: those of its references
  /// outside 1..1000 and of the fixed parts of the rules it refers to, in
  /// order. False once stopped.
  bool FixedPart(int v) {
    stack.clear();
    stack.push_back(Part(v));
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.end) {
        stack.pop_back();
        continue;
      }
      const int r = *f.next++;
      if (!Productive(r)) continue;
      if (!OutOfRange(r)) {
        stack.push_back(Part(r));
      } else if (!Line(f.rule, r)) {
        return false;
      }
    }
    return true;
  }
};

/// For each dirty rule: whether the walk from it writes any line. The walk
/// from v is v followed by the walk from its first dirty reference, unless
/// v lies on a cycle of first dirty references, where it is that cycle.
std::vector<uint8_t> WalksWithLines(const Analysis& a) {
  const int n = RuleCount(a.g);
  std::vector<uint8_t> known(n + 1, 0), result(n + 1, 0);
  std::vector<int> place(n + 1, -1);
  std::vector<int> path;
  for (int v = 1; v <= n; ++v) {
    if (!a.dirty[v] || known[v]) continue;
    path.clear();
    int u = v;
    while (!known[u] && place[u] < 0) {
      place[u] = static_cast<int>(path.size());
      path.push_back(u);
      u = a.g.references[a.prefix_end[u]];
    }
    uint8_t ahead;
    size_t keep = path.size();
    if (!known[u]) {
      // u is on the path: the rules from u on form a cycle.
      keep = static_cast<size_t>(place[u]);
      ahead = 0;
      for (size_t i = keep; i < path.size(); ++i) ahead |= a.lines[path[i]] > 0;
      for (size_t i = keep; i < path.size(); ++i) {
        result[path[i]] = ahead;
        known[path[i]] = 1;
      }
    } else {
      ahead = result[u];
    }
    for (size_t i = keep; i-- > 0;) {
      ahead = ahead || a.lines[path[i]] > 0;
      result[path[i]] = ahead;
      known[path[i]] = 1;
    }
    for (int w : path) place[w] = -1;
  }
  return result;
}

}  // namespace

std::vector<uint8_t> MarkRecursiveRules(const RuleGraph& g, FindingSink& findings,
                                        uint64_t line_limit) {
  Analysis a(g);
  const int n = RuleCount(g);
  for (int v = 1; v <= n; ++v)
    if (a.color[v] == kUnvisited) a.Visit(v);

  std::vector<uint8_t> walk_writes = WalksWithLines(a);
  LineWriter out(a, findings, line_limit);
  std::vector<int> on_walk(n + 1, 0);
  for (int i = 1; i <= n && !out.stopped; ++i) {
    if (!a.dirty[i]) {
      if (a.lines[i] > 0) out.FixedPart(i);
      continue;
    }
    if (!walk_writes[i]) continue;
    on_walk[i] = i;
    int v = i;
    for (;;) {
      if (a.lines[v] > 0 && !out.FixedPart(v)) break;
      int next = g.references[a.prefix_end[v]];
      if (on_walk[next] == i || !walk_writes[next]) break;
      on_walk[next] = i;
      v = next;
    }
  }
  return a.dirty;
}

std::vector<uint8_t> MarkRecursiveRules(const RuleGraph& g, common::Writer& console, uint64_t line_limit) {
  ConsoleFindings findings(console);
  return MarkRecursiveRules(g, findings, line_limit);
}

}  // namespace syllables
