// SPDX-License-Identifier: MIT
#include "grammatik/rule_picture.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "grammatik/dot.h"
#include "translator/compiled_grammar.h"
#include "translator/rule_table.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

// Writes a grammar as a Graphviz digraph: rules as nodes, references as edges, with errors,
// unreachable rules and recursion marked. WritePicture gathers the edges, the chosen nodes and the
// Shape first, then writes nodes before edges. Picture nodes are numbered in one row: 0 for SATZ,
// the source rules from 1, the word classes, then numbers past the rules. PictureNodeOfNumber maps
// a grammar number into that row and WriteId maps it back, so the two must change together. The
// reference graph behind Shape knows just SATZ and the rules.
constexpr int kWordClassCount = static_cast<int>(translator::kWordClasses.size());
/// The colour of the rules on a recursion and of the references that close
/// one.
constexpr char kRecursionColour[] = "\"#1f5fbf\"";

/// One edge of the picture: an alternative that refers to a node.
struct Edge {
  /// The node the reference stands in (a rule) and the node it leads to.
  int from = 0;
  // 0 in an edge that starts at a rule marks a reference drawn as undefined.
  int to = 0;
  /// The alternative's position in its rule, from 1; 0 for SATZ's.
  uint32_t alternative = 0;
  /// Index in SourceGrammar::items of the alternative's first reference to
  /// `to`.
  uint32_t item = 0;
  /// True when the rule refers to `to` from more than one alternative: the
  /// edge then shows the alternative's position.
  bool labelled = false;
};

int RuleCount(const translator::SourceGrammar& g) { return static_cast<int>(g.rules.size()); }

// The nodes of the picture: SATZ, the rules, the word classes, and the
// numbers past the rules that references name when umsetzen's first pass
// counted more rules than its second reads.
size_t NodeCount(const translator::SourceGrammar& g) {
  // Starting from the last source rule makes room for the rules and the word classes even when no
  // reference names them.
  int most = translator::SourceRuleNumber(RuleCount(g));
  for (const translator::SourceItem& item : g.items)
    if (item.kind == translator::ItemKind::kReference) most = std::max<int>(most, item.number);
  // With 3 rules and no number past them this is 3 plus the word classes plus 1 for SATZ. For a
  // number past the rules the node already includes the word classes, so the sum comes out larger
  // than needed; it sizes tables and is no exact count.
  return static_cast<size_t>(PictureNodeOfNumber(g, most)) + kWordClassCount + 1;
}

// The node of the picture for the reference `item`, or -1 for an item that
// is no reference.
int NodeOfItem(const translator::SourceGrammar& g, const translator::SourceItem& item) {
  if (item.kind != translator::ItemKind::kReference) return -1;
  return PictureNodeOfNumber(g, item.number);
}

// Every edge of the picture, rule after rule in source order, SATZ's first.
std::vector<Edge> EdgesOf(const translator::SourceGrammar& g) {
  const int rules = RuleCount(g);
  const size_t nodes = NodeCount(g);
  std::vector<Edge> edges;
  // SATZ leads to the first rule. The item index is a filler here; WriteEdge reads it only for
  // edges that start at a rule.
  if (rules > 0) edges.push_back({0, 1, 0, 0, false});
  // Per node, the alternative (its index + 1) that referred to it last,
  // and how many alternatives of the rule walked refer to it.
  std::vector<uint32_t> seen_in(nodes, 0);
  std::vector<uint32_t> alternatives(nodes, 0);
  for (size_t k = 0; k < g.rules.size(); ++k) {
    const translator::SourceRule& rule = g.rules[k];
    const size_t first_edge = edges.size();
    for (uint32_t a = 0; a < rule.alternative_count; ++a) {
      const uint32_t index = rule.first_alternative + a;
      const translator::SourceAlternative& alt = g.alternatives[index];
      for (uint32_t i = alt.first_item; i < alt.first_item + alt.item_count; ++i) {
        const int to = NodeOfItem(g, g.items[i]);
        // The index runs through the alternatives of the whole grammar, so a mark left by an
        // earlier rule cannot match and seen_in needs no reset. The + 1 keeps 0 free for "not
        // seen". An alternative that names the same rule twice gives one edge.
        if (to < 0 || seen_in[static_cast<size_t>(to)] == index + 1) continue;
        seen_in[static_cast<size_t>(to)] = index + 1;
        ++alternatives[static_cast<size_t>(to)];
        edges.push_back({static_cast<int>(k) + 1, to, a + 1, i, false});
      }
    }
    // Needs a pass of its own, since the count for a target is known only after the rule's last
    // alternative. When alternatives 1 and 3 both refer to a rule, there are two edges to it,
    // labelled 1 and 3.
    for (size_t e = first_edge; e < edges.size(); ++e)
      edges[e].labelled = alternatives[static_cast<size_t>(edges[e].to)] > 1;
    // Clears just the counters this rule touched, ready for the next rule. It cannot be merged
    // with the loop above: a second edge to the same target would then find 0 and lose its label.
    for (size_t e = first_edge; e < edges.size(); ++e) alternatives[static_cast<size_t>(edges[e].to)] = 0;
  }
  return edges;
}

// What the picture knows of the graph as a whole.
struct Shape {
  /// Per node of the reference graph: unreachable, as the warning says.
  std::vector<bool> unreachable;
  /// Per node of the reference graph: the node at which its recursion is
  /// reported, -1 for none.
  std::vector<int> recursion_at;
  /// The pairs (from, to) that close a cycle, as bits of a nodes² table.
  std::vector<bool> closes;
  // The size of the reference graph, smaller than the picture's node count; the lookups below
  // answer "no" for nodes beyond it.
  size_t nodes = 0;

  // The range check matters for `to` as well: a word class node would otherwise run into the next
  // row of the table and read the bit of another pair.
  bool Closes(int from, int to) const {
    if (static_cast<size_t>(from) >= nodes || static_cast<size_t>(to) >= nodes) return false;
    return closes[static_cast<size_t>(from) * nodes + static_cast<size_t>(to)];
  }
  bool Unreachable(int v) const { return static_cast<size_t>(v) < nodes && unreachable[static_cast<size_t>(v)]; }
  // A negative node becomes a huge size_t and fails the same check.
  int RecursionAt(int v) const { return static_cast<size_t>(v) < nodes ? recursion_at[static_cast<size_t>(v)] : -1; }
};

Shape ShapeOf(const translator::SourceGrammar& g) {
  const ReferenceGraph graph = ReferenceGraphOf(g);
  Shape shape;
  shape.nodes = graph.nodes;
  const std::vector<bool> reached = ReachedFromStart(graph);
  shape.unreachable.assign(graph.nodes, false);
  // Starts at 1 because SATZ has no source rule. A rule with same_as set is not marked, even when
  // nothing reaches it.
  for (size_t k = 1; k < graph.nodes; ++k) shape.unreachable[k] = !reached[k] && g.rules[k - 1].same_as == 0;
  shape.recursion_at.assign(graph.nodes, -1);
  for (const std::vector<int>& part : RecursiveParts(graph)) {
    const int first = FirstOfPart(part);
    // The rules of one recursive part share one reporting node, which WriteRule names in the
    // tooltip.
    for (int v : part) shape.recursion_at[static_cast<size_t>(v)] = first;
  }
  // A flat table makes Closes a single lookup per edge, at a quadratic price: 500 rules and SATZ
  // take 501 * 501 = 251001 entries.
  shape.closes.assign(graph.nodes * graph.nodes, false);
  for (const auto& [from, to] : ClosingReferences(graph))
    shape.closes[static_cast<size_t>(from) * graph.nodes + static_cast<size_t>(to)] = true;
  return shape;
}

// The id of node `v`: its number in the compiled grammar, "r" in front.
void WriteId(common::Writer& out, const translator::SourceGrammar& g, int v) {
  // The inverse of PictureNodeOfNumber, with the ranges tested in rising order. With 10 rules node
  // 3 is source rule 3, node 12 is word class 2, and the first node behind the word classes is
  // source rule 11, which does not exist.
  const int rules = RuleCount(g);
  out.Write("r");
  if (v == 0) out.WriteNumber(translator::kStartRuleNumber);
  else if (v <= rules) out.WriteNumber(translator::SourceRuleNumber(v));
  else if (v <= rules + kWordClassCount) out.WriteNumber(translator::WordClassRuleNumber(v - rules));
  else out.WriteNumber(translator::SourceRuleNumber(v - kWordClassCount));
}

// Takes a source rule from 1. SATZ has no entry in g.rules, so callers must deal with node 0
// themselves.
std::string RuleName(std::string_view source, const translator::SourceGrammar& g, int k) {
  return std::string(translator::SpanText(source, g.rules[static_cast<size_t>(k - 1)].name));
}

void WriteRule(common::Writer& out, std::string_view source, const translator::SourceGrammar& g,
               const PictureFacts& facts, const Shape& shape, int k) {
  std::string label = RuleName(source, g, k) + "\nNr. " + std::to_string(translator::SourceRuleNumber(k));
  // The bounds may be missing or shorter than the rules; the label then goes without syllables.
  if (static_cast<size_t>(k) <= facts.bounds.size()) {
    const SyllableRange& range = facts.bounds[static_cast<size_t>(k - 1)];
    label += ", " + std::to_string(range.least) + " bis " + std::to_string(range.greatest) + " Silben";
  }
  // Null both when the facts have no entry for the rule and when its list is empty, so one test
  // serves for the class, the tooltip and the colour below.
  const std::vector<std::string>* errors =
      static_cast<size_t>(k) <= facts.errors.size() && !facts.errors[static_cast<size_t>(k - 1)].empty()
          ? &facts.errors[static_cast<size_t>(k - 1)]
          : nullptr;
  const bool unreachable = shape.Unreachable(k);
  const int recursion_at = shape.RecursionAt(k);
  std::string tooltip;
  std::string classes = "regel";
  // Collected first and joined with commas later, because DOT takes several styles in one
  // attribute: an unreachable rule on a recursion is "dashed,filled".
  std::vector<std::string_view> styles;
  if (errors != nullptr) {
    classes += " fehler";
    for (const std::string& message : *errors) tooltip += (tooltip.empty() ? "" : "\n") + message;
  }
  if (unreachable) {
    classes += " unerreichbar";
    styles.push_back("dashed");
    tooltip += std::string(tooltip.empty() ? "" : "\n") + "wird nie erreicht";
  }
  if (recursion_at >= 0) {
    classes += " rekursion";
    styles.push_back("filled");
    // Node 0 stands for SATZ and must not reach RuleName.
    tooltip += std::string(tooltip.empty() ? "" : "\n") + "auf einer Rekursion, gemeldet bei Regel " +
               (recursion_at == 0 ? std::string("SATZ")
                                  : RuleName(source, g, recursion_at) + " (Nr. " +
                                        std::to_string(translator::SourceRuleNumber(recursion_at)) + ")");
  }
  out.Write("  ");
  WriteId(out, g, k);
  out.Write(" [label=");
  out.Write(DotString(label));
  out.Write(", class=\"");
  out.Write(classes);
  out.Write("\"");
  if (!styles.empty()) {
    out.Write(", style=\"");
    for (size_t i = 0; i < styles.size(); ++i) {
      if (i > 0) out.Write(",");
      out.Write(styles[i]);
    }
    out.Write("\"");
  }
  // Stands apart from the border colours below, so a faulty rule on a recursion keeps its blue
  // filling under a red border.
  if (recursion_at >= 0) out.Write(", fillcolor=\"#cfe2ff\"");
  // One border colour is chosen, an error before unreachable before recursion. The classes and the
  // tooltip still name all that apply.
  if (errors != nullptr) out.Write(", color=red, fontcolor=red, penwidth=2");
  else if (unreachable) out.Write(", color=grey50, fontcolor=grey50");
  else if (recursion_at >= 0) {
    out.Write(", color=");
    out.Write(kRecursionColour);
  }
  if (!tooltip.empty()) {
    out.Write(", tooltip=");
    out.Write(DotString(tooltip));
  }
  out.Write("];\n");
}

void WriteEdge(common::Writer& out, std::string_view source, const translator::SourceGrammar& g,
               const Shape& shape, const Edge& edge) {
  out.Write("  ");
  WriteId(out, g, edge.from);
  out.Write(" -> ");
  WriteId(out, g, edge.to);
  // Node 0 as the target of a rule is taken for an undefined name. SATZ's own edge starts at 0 and
  // is left out.
  const bool undefined = edge.from > 0 && edge.to == 0;
  const bool closes = shape.Closes(edge.from, edge.to);
  if (!edge.labelled && !undefined && !closes) {
    out.Write(";\n");
    return;
  }
  out.Write(" [");
  // Empty until an attribute has been written, so the list never starts with a comma.
  const char* comma = "";
  if (edge.labelled) {
    out.Write("label=\"");
    out.WriteNumber(edge.alternative);
    out.Write("\"");
    comma = ", ";
  }
  if (undefined) {
    out.Write(comma);
    out.Write("class=\"undefiniert\", color=red, fontcolor=red, tooltip=");
    // The name is taken from the source text at the reference, since the number alone says no more
    // than the start rule.
    const std::string name(translator::SpanText(source, g.items[edge.item].span));
    out.Write(DotString(name + " ist nicht definiert: umsetzen schreibt Regel 1, die Startregel SATZ"));
    comma = ", ";
  }
  if (closes) {
    out.Write(comma);
    out.Write("class=\"schliesst\", penwidth=2, color=");
    out.Write(kRecursionColour);
    out.Write(", tooltip=\"schlie\xC3\x9Ft eine Rekursion\"");
  }
  out.Write("];\n");
}

}  // namespace

ReferenceGraph ReferenceGraphOf(const translator::SourceGrammar& g) {
  ReferenceGraph graph;
  const int rules = std::min(RuleCount(g), static_cast<int>(translator::kRuleTableSize));
  StartGraph(graph, rules);
  for (size_t k = 0; k < g.rules.size(); ++k) {
    const translator::SourceRule& rule = g.rules[k];
    const int from = static_cast<int>(k) + 1;
    // A name of length 0 is given length 1, so that the span marks something.
    StartRule(graph, from, {rule.name.offset, std::max<uint32_t>(rule.name.length, 1)});
    for (uint32_t a = rule.first_alternative; a < rule.first_alternative + rule.alternative_count; ++a) {
      const translator::SourceAlternative& alt = g.alternatives[a];
      for (uint32_t i = alt.first_item; i < alt.first_item + alt.item_count; ++i) {
        const translator::SourceItem& item = g.items[i];
        if (item.kind != translator::ItemKind::kReference) continue;
        // The start rule's number becomes node 0 and source rules count from 1. Numbers between
        // the two match neither branch: word classes have no node in this graph.
        if (item.number == translator::kStartRuleNumber) AddReference(graph, from, 0);
        else if (item.number >= translator::SourceRuleNumber(1))
          AddReference(graph, from, item.number - translator::SourceRuleNumber(0));
      }
    }
  }
  return graph;
}

// Maps a grammar number to a picture node. With 10 rules, source rule 4 stays 4, the second number
// after the start rule's becomes 12, and source number 11 lands behind the word classes. The test
// for numbers past the rules must come first, or they would pass as existing rules. The start
// rule's number and anything below it give 0.
int PictureNodeOfNumber(const translator::SourceGrammar& g, int number) {
  const int k = number - translator::SourceRuleNumber(0);
  if (k > RuleCount(g)) return k + kWordClassCount;
  if (k >= 1) return k;
  if (number > translator::kStartRuleNumber) return RuleCount(g) + (number - translator::kStartRuleNumber);
  return 0;
}

std::vector<bool> NodesWithin(const translator::SourceGrammar& g, const PictureChoice& choice) {
  const size_t nodes = NodeCount(g);
  // Rule 0 means no choice: the whole picture is drawn, whatever depth and direction say.
  if (choice.rule == 0) return std::vector<bool>(nodes, true);
  // Each node's neighbours in the chosen direction.
  std::vector<std::vector<int>> next(nodes);
  for (const Edge& edge : EdgesOf(g)) {
    // Upwards follows the references backwards, from a rule to those that refer to it.
    if (choice.upwards) next[static_cast<size_t>(edge.to)].push_back(edge.from);
    else next[static_cast<size_t>(edge.from)].push_back(edge.to);
  }
  std::vector<bool> within(nodes, false);
  std::vector<int> distance(nodes, -1);
  // A queue makes the search go level by level, so the first distance a node gets is its shortest.
  // The depth limit relies on that.
  std::deque<int> queue{choice.rule};
  within[static_cast<size_t>(choice.rule)] = true;
  distance[static_cast<size_t>(choice.rule)] = 0;
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    // A node at the limit stays in the picture but is not followed further. For a chain A, B, C
    // from A, depth 0 keeps A alone and depth 1 keeps A and B; without a depth the search takes in
    // what can be reached.
    if (choice.depth && distance[static_cast<size_t>(v)] >= *choice.depth) continue;
    for (int w : next[static_cast<size_t>(v)]) {
      // Skipping nodes already taken in also ends the search on a recursion.
      if (within[static_cast<size_t>(w)]) continue;
      within[static_cast<size_t>(w)] = true;
      distance[static_cast<size_t>(w)] = distance[static_cast<size_t>(v)] + 1;
      queue.push_back(w);
    }
  }
  return within;
}

void WritePicture(std::string_view source, const translator::SourceGrammar& g, const PictureFacts& facts,
                  const PictureChoice& choice, common::Writer& out) {
  const int rules = RuleCount(g);
  const std::vector<Edge> edges = EdgesOf(g);
  const std::vector<bool> within = NodesWithin(g, choice);
  const Shape shape = ShapeOf(g);
  const auto drawn = [&](int v) { return within[static_cast<size_t>(v)]; };

  out.Write("digraph ");
  out.Write(DotString(facts.title));
  out.Write(
      " {\n"
      "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
      "  edge [fontname=\"Helvetica\", fontsize=9];\n");
  if (!facts.file_errors.empty()) {
    std::string text;
    for (const std::string& message : facts.file_errors) text += (text.empty() ? "" : "\n") + message;
    out.Write("  graph [label=");
    out.Write(DotString(text));
    out.Write(", fontcolor=red, fontname=\"Helvetica\", fontsize=11];\n");
  }
  // The id is spelled out here and must stay what WriteId gives for node 0, or the edges of SATZ
  // would lead to another node.
  if (drawn(0)) out.Write("  r1 [label=\"SATZ\\nNr. 1\", class=\"start\", shape=house];\n");
  bool any_unreachable = false;
  for (int k = 1; k <= rules; ++k) {
    if (!drawn(k)) continue;
    // Unreachable rules are held back for the cluster below, so each drawn rule is written once.
    if (shape.Unreachable(k)) any_unreachable = true;
    else WriteRule(out, source, g, facts, shape, k);
  }
  if (any_unreachable) {
    // Graphviz draws a frame only around subgraphs whose name begins with "cluster".
    out.Write(
        "  subgraph cluster_unerreichbar {\n"
        "  label=\"unerreichbar\"; style=dashed; color=grey50; fontcolor=grey50;\n");
    for (int k = 1; k <= rules; ++k)
      if (drawn(k) && shape.Unreachable(k)) WriteRule(out, source, g, facts, shape, k);
    out.Write("  }\n");
  }
  // Indexed by the word class from 1; entry 0 stays unused.
  std::vector<bool> word_class_used(kWordClassCount + 1, false);
  for (const Edge& edge : edges)
    if (edge.to > rules && edge.to <= rules + kWordClassCount && drawn(edge.from) && drawn(edge.to)) word_class_used[static_cast<size_t>(edge.to - rules)] = true;
  for (int c = 1; c <= kWordClassCount; ++c) {
    // A word class is drawn only if a drawn edge leads to it, so unused classes do not crowd the
    // picture.
    if (!word_class_used[static_cast<size_t>(c)]) continue;
    out.Write("  ");
    WriteId(out, g, rules + c);
    out.Write(" [label=");
    out.Write(DotString(std::string(translator::kWordClasses[static_cast<size_t>(c - 1)]) + "\nWortklasse " +
                        std::to_string(translator::WordClassRuleNumber(c))));
    out.Write(", class=\"wortklasse\", shape=ellipse, style=filled, fillcolor=\"#fff3c4\"];\n");
  }
  // Several references can name the same missing number, and its node is to be written once.
  std::vector<bool> past_drawn(within.size(), false);
  for (const Edge& edge : edges) {
    const size_t to = static_cast<size_t>(edge.to);
    if (edge.to <= rules + kWordClassCount || past_drawn[to] || !drawn(edge.from) || !drawn(edge.to)) continue;
    past_drawn[to] = true;
    out.Write("  ");
    WriteId(out, g, edge.to);
    out.Write(" [label=\"Nr. ");
    out.WriteNumber(translator::SourceRuleNumber(edge.to - kWordClassCount));
    // The literals are split because a hex escape takes in the hex digits that follow: "\xBC"
    // directly before "bersetzt" would swallow the b and the e.
    out.Write(
        "\\nkeine Regel\", class=\"fehlt\", style=dashed, color=red, fontcolor=red, "
        "tooltip=\"umsetzen z\xC3\xA4" "hlt mehr Regeln, als es \xC3\xBC" "bersetzt: der Verweis f\xC3\xBC" "hrt ins Leere\"];\n");
  }
  // Both ends must be drawn. Graphviz makes a plain node for an unknown id, so an edge to a node
  // left out would bring it back without its label.
  for (const Edge& edge : edges)
    if (drawn(edge.from) && drawn(edge.to)) WriteEdge(out, source, g, shape, edge);
  out.Write("}\n");
}

}  // namespace grammatik
