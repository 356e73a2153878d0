// SPDX-License-Identifier: MIT
// The picture of the rule graph on generated grammars: dot reads every
// picture without an error or a warning; every rule and every reference of
// the source is drawn once; the unreachable rules and the recursions are
// those of pruefen's warnings; and a part drawn to a depth holds the nodes
// that a breadth-first walk of the whole picture finds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "grammatik/diagnostic.h"
#include "grammatik/rule_picture.h"
#include "grammatik/testing/collect.h"
#include "tests/grammatik/generated_grammar.h"
#include "tests/support/e2e.h"
#include "translator/compiled_grammar.h"
#include "translator/rule_table.h"
#include "translator/source_grammar.h"

namespace grammatik {
namespace {

constexpr char kDot[] = "/usr/bin/dot";

// A picture as the test reads it back.
struct Drawn {
  /// Node id (its number in the compiled grammar) -> its attribute text.
  std::map<int, std::string> nodes;
  /// Every edge: from, to, the alternative it shows (0 for none).
  std::multiset<std::tuple<int, int, int>> edges;
};

Drawn Read(const std::string& dot) {
  Drawn drawn;
  for (size_t at = 0; at < dot.size();) {
    const size_t end = dot.find('\n', at);
    const std::string line = dot.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("  r")) continue;
    size_t used = 0;
    const int from = std::stoi(line.substr(3), &used);
    const std::string rest = line.substr(3 + used);
    if (rest.starts_with(" -> r")) {
      size_t used_to = 0;
      const int to = std::stoi(rest.substr(5), &used_to);
      int alternative = 0;
      const size_t label = rest.find("label=\"");
      if (label != std::string::npos) alternative = std::stoi(rest.substr(label + 7));
      drawn.edges.insert({from, to, alternative});
    } else {
      EXPECT_EQ(drawn.nodes.count(from), 0u) << line;
      drawn.nodes[from] = rest;
    }
  }
  return drawn;
}

std::string Picture(const std::string& source, const translator::SourceGrammar& grammar,
                    const std::vector<testing::Found>& diagnostics, const PictureChoice& choice) {
  PictureFacts facts;
  facts.title = "T";
  facts.errors.resize(grammar.rules.size());
  for (const testing::Found& d : diagnostics) {
    if (d.severity != Severity::kError) continue;
    size_t k = 0;
    while (k < grammar.rules.size() && grammar.rules[k].name.offset <= d.span.offset) ++k;
    if (k == 0) facts.file_errors.push_back(d.message);
    else facts.errors[k - 1].push_back(d.message);
  }
  auto text = std::make_shared<std::string>();
  common::Writer out = common::MemoryWriter(text, "out");
  WritePicture(source, grammar, facts, choice, out);
  out.Close();
  return *text;
}

// The rule (its number) whose name stands at `offset`.
int RuleAt(const translator::SourceGrammar& grammar, uint64_t offset) {
  for (size_t k = 0; k < grammar.rules.size(); ++k)
    if (grammar.rules[k].name.offset == offset) return translator::SourceRuleNumber(static_cast<int>(k) + 1);
  return 0;
}

// What dot says of `dot`: its status and standard error.
void ExpectDotReads(const std::string& dot) {
  e2e::RunOptions options;
  options.input = dot;
  const e2e::RunResult result = e2e::Run(kDot, {"-Tsvg", "-o", "/dev/null"}, options);
  EXPECT_EQ(result.status, 0) << dot;
  EXPECT_EQ(result.err, "") << dot;
}

TEST(GraphProperties, HoldOnGeneratedGrammars) {
  const bool have_dot = access(kDot, X_OK) == 0;
  if (!have_dot && std::getenv("CI") == nullptr) GTEST_SKIP() << "Graphviz (dot) is not installed";
  ASSERT_TRUE(have_dot) << "CI needs Graphviz (dot)";
  int compared = 0;
  // Grammars with a recursion and with an unreachable rule among them.
  int with_cycles = 0;
  int with_unreachable = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    const std::string source = testing::GenerateGrammar(seed, seed % 2 == 0);
    const translator::SourceGrammar grammar = translator::ReadSourceGrammar(source);
    auto checked = std::make_unique<translator::RuleTable>();
    const std::vector<testing::Found> diagnostics = testing::CheckText(source, checked.get());
    // The check's rule table, which the command hands on, gives the same
    // structure as the first pass's reading of the names.
    EXPECT_TRUE(translator::ReadSourceGrammar(source, *checked) == grammar);
    const std::string dot = Picture(source, grammar, diagnostics, {});
    ExpectDotReads(dot);
    const Drawn drawn = Read(dot);

    // Every rule once, and SATZ.
    std::set<int> rules;
    for (size_t k = 1; k <= grammar.rules.size(); ++k) rules.insert(translator::SourceRuleNumber(static_cast<int>(k)));
    for (int number : rules) EXPECT_EQ(drawn.nodes.count(number), 1u) << number;
    EXPECT_EQ(drawn.nodes.count(1), 1u);
    // Every reference once: a rule's references to one node from one
    // alternative are one edge, which shows the alternative when the rule
    // refers to that node from more than one.
    std::multiset<std::tuple<int, int, int>> references;
    if (!grammar.rules.empty()) references.insert({1, translator::SourceRuleNumber(1), 0});
    for (size_t k = 0; k < grammar.rules.size(); ++k) {
      const translator::SourceRule& rule = grammar.rules[k];
      std::map<int, std::set<int>> alternatives_of;
      for (uint32_t a = 0; a < rule.alternative_count; ++a) {
        const translator::SourceAlternative& alt = grammar.alternatives[rule.first_alternative + a];
        for (uint32_t i = alt.first_item; i < alt.first_item + alt.item_count; ++i)
          if (grammar.items[i].kind == translator::ItemKind::kReference)
            alternatives_of[grammar.items[i].number].insert(static_cast<int>(a) + 1);
      }
      for (const auto& [to, alternatives] : alternatives_of)
        for (int a : alternatives)
          references.insert({translator::SourceRuleNumber(static_cast<int>(k) + 1), to, alternatives.size() > 1 ? a : 0});
    }
    EXPECT_EQ(drawn.edges, references);

    // pruefen's warnings, where it gives them: not when the two passes of
    // umsetzen read the rules differently, nor when a reference names
    // nothing or a cause was reported (the graph then is not the one meant).
    bool passes_differ = false;
    std::set<int> unreachable, recursion_starts;
    std::map<int, std::set<std::string>> named_in_cycle;
    for (const testing::Found& d : diagnostics) {
      if (d.severity == Severity::kError && (d.category == Category::kRaute || d.category == Category::kEnde ||
                                             d.category == Category::kUndefiniert || d.category == Category::kAbschluss))
        passes_differ = true;
      if (d.category == Category::kAbschluss || d.category == Category::kKommentar) passes_differ = true;
      if (d.category == Category::kUnerreichbar) unreachable.insert(RuleAt(grammar, d.span.offset));
      if (d.category == Category::kRekursion) recursion_starts.insert(RuleAt(grammar, d.span.offset));
    }
    if (passes_differ) continue;
    ++compared;
    if (!recursion_starts.empty()) ++with_cycles;
    if (!unreachable.empty()) ++with_unreachable;
    std::set<int> drawn_unreachable, drawn_starts;
    for (const auto& [number, attributes] : drawn.nodes) {
      if (attributes.find(" unerreichbar") != std::string::npos) drawn_unreachable.insert(number);
      const size_t at = attributes.find("gemeldet bei Regel ");
      if (at != std::string::npos) {
        const size_t nr = attributes.find("(Nr. ", at);
        ASSERT_NE(nr, std::string::npos) << attributes;
        drawn_starts.insert(std::stoi(attributes.substr(nr + 5)));
        EXPECT_NE(attributes.find(" rekursion"), std::string::npos);
      }
    }
    EXPECT_EQ(drawn_unreachable, unreachable);
    EXPECT_EQ(drawn_starts, recursion_starts);

    // Without the references that close a cycle, the graph has none: a
    // walk that takes away the nodes without a reference left ends empty.
    std::map<int, int> pending;
    std::multimap<int, int> users;
    for (const auto& [number, attributes] : drawn.nodes) pending[number] = 0;
    const std::string closing = "class=\"schliesst\"";
    std::set<std::pair<int, int>> closes;
    for (size_t at = dot.find(closing); at != std::string::npos; at = dot.find(closing, at + 1)) {
      const size_t line = dot.rfind("\n  r", at) + 4;
      size_t used = 0;
      const int from = std::stoi(dot.substr(line), &used);
      closes.insert({from, std::stoi(dot.substr(line + used + 5))});
    }
    std::set<std::pair<int, int>> pairs;
    for (const auto& [from, to, alternative] : drawn.edges)
      if (!closes.count({from, to}) && pairs.insert({from, to}).second) {
        ++pending[from];
        users.insert({to, from});
      }
    std::deque<int> leaves;
    for (const auto& [number, count] : pending)
      if (count == 0) leaves.push_back(number);
    size_t removed = 0;
    while (!leaves.empty()) {
      const int v = leaves.front();
      leaves.pop_front();
      ++removed;
      for (auto [it, end] = users.equal_range(v); it != end; ++it)
        if (--pending[it->second] == 0) leaves.push_back(it->second);
    }
    EXPECT_EQ(removed, drawn.nodes.size());

    // Parts to a depth, both ways, against a breadth-first walk here.
    if (grammar.rules.empty()) continue;
    const int start = static_cast<int>(seed % grammar.rules.size()) + 1;
    for (const bool upwards : {false, true}) {
      for (const int depth : {0, 1, 2, 3}) {
        const std::string part = Picture(source, grammar, diagnostics, {start, depth, upwards});
        if (depth == 2 && upwards) ExpectDotReads(part);
        std::set<int> within{translator::SourceRuleNumber(start)};
        std::vector<int> layer{translator::SourceRuleNumber(start)};
        for (int d = 0; d < depth; ++d) {
          std::vector<int> next;
          for (int v : layer)
            for (const auto& [from, to, alternative] : drawn.edges) {
              const int w = upwards ? from : to;
              if ((upwards ? to : from) == v && within.insert(w).second) next.push_back(w);
            }
          layer = next;
        }
        std::set<int> drawn_part;
        for (const auto& [number, attributes] : Read(part).nodes) drawn_part.insert(number);
        EXPECT_EQ(drawn_part, within) << "from " << start << " to depth " << depth << (upwards ? " up" : " down");
      }
    }
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(with_cycles, 10);
  EXPECT_GT(with_unreachable, 10);
}

}  // namespace
}  // namespace grammatik
