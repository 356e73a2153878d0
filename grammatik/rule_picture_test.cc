// SPDX-License-Identifier: MIT
#include "grammatik/rule_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/memory_io.h"
#include "grammatik/dot.h"
#include "grammatik/testing/source_fixture.h"

namespace grammatik {
namespace {

using testing::SourceFixture;

std::string Picture(const SourceFixture& fixture, const PictureFacts& facts = {}, const PictureChoice& choice = {}) {
  auto text = std::make_shared<std::string>();
  common::Writer out = common::MemoryWriter(text, "out");
  WritePicture(fixture.Text(), fixture.Grammar(), facts, choice, out);
  out.Close();
  return *text;
}

// The line of `dot` that begins (after its indent) with `start`, or "".
std::string LineOf(const std::string& dot, const std::string& start) {
  size_t at = 0;
  while (at < dot.size()) {
    const size_t end = dot.find('\n', at);
    std::string line = dot.substr(at, end - at);
    if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')).starts_with(start))
      return line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DotStringTest, EscapesWhatDotReadsSpecially) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Regel", "\"Regel\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"a&b", "\"a&amp;b\""},
      {"Zeile\nZwei", "\"Zeile\\nZwei\""},
      {"Erg\x84nzung \xE1", "\"Erg\xC3\xA4nzung \xC3\x9F\""},
      {std::string("a\tb\x7F", 4), "\"a?b?\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DotString(c.in), c.out) << c.in;
}

// Satz -> Wer Tut | Wer ; Wer -> Tut ; Tut -> Wer VERB | _geht ; Rest -> Tut.
SourceFixture Small() {
  SourceFixture f;
  f.Rule("Satz").Alternative({"Wer", "Tut"}).Alternative({"Wer", "(kasus-nominativ)"});
  f.Rule("Wer").Alternative({"Tut"});
  f.Rule("Tut").Alternative({"Wer", "Verb", "Verb"}).Alternative({"_geht"});
  f.Rule("Rest").Alternative({"Tut"});
  return f;
}

TEST(RulePictureTest, NodesEdgesAndTheShapeOfTheGraph) {
  const std::string dot = Picture(Small());
  EXPECT_TRUE(dot.starts_with("digraph \"\" {\n")) << dot;
  EXPECT_TRUE(dot.ends_with("}\n"));
  // Every rule once, under its number in the compiled grammar.
  EXPECT_EQ(Count(dot, "r10 ["), 1u);
  EXPECT_NE(LineOf(dot, "r10 [label=\"Satz\\nNr. 10\", class=\"regel\"]"), "") << dot;
  // Wer and Tut refer to each other: both on the recursion reported at Wer.
  EXPECT_NE(LineOf(dot, "r11 [").find("class=\"regel rekursion\""), std::string::npos) << dot;
  EXPECT_NE(LineOf(dot, "r12 [").find("gemeldet bei Regel Wer"), std::string::npos) << dot;
  // Rest is never reached: apart, dashed, and not on the recursion.
  const size_t cluster = dot.find("subgraph cluster_unerreichbar {");
  ASSERT_NE(cluster, std::string::npos) << dot;
  EXPECT_GT(dot.find("r13 ["), cluster);
  EXPECT_NE(LineOf(dot, "r13 [").find("class=\"regel unerreichbar\", style=\"dashed\""), std::string::npos);
  // The word class once, as its own kind; referred to twice from one
  // alternative, one edge.
  EXPECT_NE(LineOf(dot, "r7 [label=\"VERB\\nWortklasse 7\", class=\"wortklasse\""), "") << dot;
  EXPECT_EQ(Count(dot, "r12 -> r7"), 1u);
  // Satz refers to Wer from both alternatives: each edge shows its
  // alternative; to Tut from one, without a label.
  EXPECT_EQ(LineOf(dot, "r10 -> r11"), "  r10 -> r11 [label=\"1\"];");
  EXPECT_EQ(Count(dot, "r10 -> r11 [label=\"2\"]"), 1u);
  EXPECT_EQ(LineOf(dot, "r10 -> r12"), "  r10 -> r12;");
  EXPECT_EQ(LineOf(dot, "r1 -> r10"), "  r1 -> r10;");
  // The walk from SATZ meets Wer -> Tut first, so Tut -> Wer closes the
  // cycle.
  EXPECT_NE(LineOf(dot, "r12 -> r11").find("class=\"schliesst\""), std::string::npos) << dot;
  EXPECT_EQ(LineOf(dot, "r11 -> r12"), "  r11 -> r12;");
}

TEST(RulePictureTest, ErrorsBoundsAndUndefinedNames) {
  SourceFixture f;
  f.Rule("A").Alternative({"Fehlt", "B"});
  f.Rule("B").Alternative({"_wort"});
  PictureFacts facts;
  facts.title = "T";
  facts.errors = {{"Regel FEHLT ist nicht definiert", "zweiter \"Fehler\""}};
  const std::string dot = Picture(f, facts);
  EXPECT_TRUE(dot.starts_with("digraph \"T\" {\n"));
  EXPECT_NE(LineOf(dot, "r10 [").find(
                "class=\"regel fehler rekursion\""),
            std::string::npos)
      << dot;
  EXPECT_NE(LineOf(dot, "r10 [").find("color=red, fontcolor=red"), std::string::npos);
  EXPECT_NE(LineOf(dot, "r10 [").find("tooltip=\"Regel FEHLT ist nicht definiert\\nzweiter \\\"Fehler\\\""),
            std::string::npos)
      << dot;
  // The undefined name leads to SATZ, as umsetzen writes it.
  EXPECT_NE(LineOf(dot, "r10 -> r1 ").find("class=\"undefiniert\""), std::string::npos) << dot;
  EXPECT_NE(LineOf(dot, "r10 -> r1 ").find("Fehlt ist nicht definiert"), std::string::npos);

  facts.errors.clear();
  facts.bounds = {{1, 1000}, {1, 2}};
  const std::string counted = Picture(f, facts);
  EXPECT_NE(LineOf(counted, "r11 [label=\"B\\nNr. 11, 1 bis 2 Silben\""), "") << counted;
}

TEST(RulePictureTest, NodesWithinADepth) {
  // A -> B -> C -> D, A -> VERB, E -> C.
  SourceFixture f;
  f.Rule("A").Alternative({"B", "Verb"});
  f.Rule("B").Alternative({"C"});
  f.Rule("C").Alternative({"D"});
  f.Rule("D").Alternative({"_d"});
  f.Rule("E").Alternative({"C"});
  const translator::SourceGrammar g = f.Grammar();
  const int verb = PictureNodeOfNumber(g, 7);
  const struct {
    PictureChoice choice;
    std::vector<int> nodes;
  } cases[] = {
      {{2, 0, false}, {2}},
      {{2, 1, false}, {2, 3}},
      {{1, 1, false}, {1, 2, verb}},
      {{1, std::nullopt, false}, {1, 2, 3, 4, verb}},
      {{3, 1, true}, {2, 3, 5}},
      {{3, 2, true}, {1, 2, 3, 5}},
      {{1, 1, true}, {0, 1}},
  };
  for (const auto& c : cases) {
    std::vector<bool> wanted(g.rules.size() + 9, false);
    for (int v : c.nodes) wanted[static_cast<size_t>(v)] = true;
    EXPECT_EQ(NodesWithin(g, c.choice), wanted) << c.choice.rule << " " << c.choice.depth.value_or(-1);
  }
  // Only what is within is drawn.
  const std::string dot = Picture(f, {}, {2, 1, false});
  EXPECT_NE(dot.find("r11 ["), std::string::npos);
  EXPECT_NE(dot.find("r12 ["), std::string::npos);
  EXPECT_EQ(dot.find("r10 ["), std::string::npos);
  EXPECT_EQ(dot.find("r13 ["), std::string::npos);
  EXPECT_EQ(dot.find("r1 ["), std::string::npos);
  EXPECT_EQ(dot.find("r7 ["), std::string::npos);
  EXPECT_NE(dot.find("r11 -> r12;"), std::string::npos);
  EXPECT_EQ(dot.find("r12 -> r13"), std::string::npos);
}

}  // namespace
}  // namespace grammatik
