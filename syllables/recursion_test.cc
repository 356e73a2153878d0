// SPDX-License-Identifier: MIT
#include "syllables/recursion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/memory_io.h"
#include "syllables/bounds.h"
#include "syllables/testing/grammars.h"
#include "syllables/testing/reference.h"

namespace syllables {
namespace {

using testing::BoundsText;
using testing::Grammar;
using testing::LoadText;
using testing::RegelLine;

// Runs MarkRecursiveRules on small grammars given as text and compares two results: the flag of
// each rule and the exact console text. RunCheck loads the grammar, collects both results in this
// struct, and the tests compare them with tables or with text they build up. Line order and
// repetition count as much as content, because the expected console text is what a separate
// depth-first search from each rule in turn would write.
struct Check {
  /// "R" for a recursive rule, "-" for one that is not, in position order.
  std::string flags;
  // The console text, complete with line ends.
  std::string console;
};

Check RunCheck(const std::string& text, uint64_t limit = kRegelLineLimit) {
  RuleGraph g = LoadText(text);
  auto out = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(out, "Konsole");
  std::vector<uint8_t> flags = MarkRecursiveRules(g, console, limit);
  console.Flush();
  Check c;
  for (int k = 1; k <= RuleCount(g); ++k) c.flags += flags[k] ? 'R' : '-';
  c.console = *out;
  return c;
}

TEST(MarkRecursiveRules, FlagsTheRulesFromWhichACycleCanBeReached) {
  struct Case {
    const char* name;
    std::string grammar;
    std::string flags;
  };
  // One flag character per rule. With two rules loaded, 0 and 1001 are out of range, while 5 and
  // 1000 are in range but name no rule; none is followed, hence "--".
  const Case cases[] = {
      {"a rule that refers to itself", Grammar({"S 1"}), "R"},
      {"a chain that ends in words", Grammar({"S 2", "S 3", "T 1 1"}), "---"},
      {"a chain into a cycle of two", Grammar({"S 2", "S 3", "S 2"}), "RRR"},
      {"sequences of rules made of words", Grammar({"S 2 3;S 3", "T 1 1", "T 1 1;T 1 1"}), "---"},
      {"shared sub-rules without a cycle", Grammar({"S 2 3", "S 3 4", "S 4", "T 1 1"}), "----"},
      {"a cycle reached from the second alternative", Grammar({"T 1 1;S 2", "S 2"}), "RR"},
      {"references that lead nowhere", Grammar({"S 0 1001 5 1000", "T 1 1"}), "--"},
      {"the cycle lies behind the start", Grammar({"T 1 1", "S 3", "S 4", "S 2"}), "-RRR"},
  };
  for (const Case& c : cases) {
    Check check = RunCheck(c.grammar);
    EXPECT_EQ(check.flags, c.flags) << c.name;
  }
}

TEST(MarkRecursiveRules, ReportsReferencesOutsideTheRangeAsTheSearchMeetsThem) {
  struct Case {
    const char* name;
    std::string grammar;
    std::string console;
  };
  // Lines are listed start by start. For "S 0 2" and "S 1002 1", start 1 reports 0, descends into
  // rule 2, reports 1002 and meets rule 1 active; start 2 reports the same two in reverse order.
  // 40000 becomes 40000 - 65536 = -25536 as a 16-bit reference.
  const Case cases[] = {
      {"no line for references inside 1..1000", Grammar({"S 2 1000", "T 1 1"}), ""},
      {"a rule met from two starts is reported twice",
       Grammar({"S 7", "T 1 1", "T 1 1", "T 1 1", "T 1 1", "T 1 1", "S 0"}), RegelLine(7, 0) + RegelLine(7, 0)},
      {"1001 and negative references", Grammar({"S 1001 -5 2", "T 1 1"}),
       RegelLine(1, 1001) + RegelLine(1, -5)},
      {"a success stops the search before the reference", Grammar({"S 1 0"}), ""},
      {"a reference before the success is reported", Grammar({"S 0 1"}), RegelLine(1, 0)},
      {"shared sub-rules report once per path", Grammar({"S 2 2", "S 0"}),
       RegelLine(2, 0) + RegelLine(2, 0) + RegelLine(2, 0)},
      {"the search goes on after a report", Grammar({"S 0;S 2", "S 1001"}),
       RegelLine(1, 0) + RegelLine(2, 1001) + RegelLine(2, 1001)},
      {"every start on a cycle reports what lies before it",
       Grammar({"S 0 2", "S 1002 1"}),
       RegelLine(1, 0) + RegelLine(2, 1002) + RegelLine(2, 1002) + RegelLine(1, 0)},
      {"terminals are never followed", Grammar({"T 1 1;S 0"}), RegelLine(1, 0)},
      {"a reference to a position without a rule is not reported", Grammar({"S 3 0"}),
       RegelLine(1, 0)},
      {"40000 is the reference -25536", Grammar({"S 40000"}), RegelLine(1, -25536)},
  };
  for (const Case& c : cases) {
    Check check = RunCheck(c.grammar);
    EXPECT_EQ(check.console, c.console) << c.name;
  }
}

// A grammar of 1001 rules, whose 1001st refers back to rule 1: the
// reference 1001 of rule 1 is reported and leads nowhere, though a rule
// stands there; followed, it would close a cycle.
TEST(MarkRecursiveRules, ReferencesBeyond1000LeadNowhereEvenToALoadedRule) {
  std::string text = Grammar({"S 1001 2", "T 1 2"});
  for (int k = 3; k <= 1000; ++k) text += std::to_string(k) + " R W 1 1 0 0 0\r\n#\r\n";
  text += "1001 R 1 : 0 0 0 |\r\n#\r\n";
  RuleGraph g = LoadText(text);
  ASSERT_EQ(RuleCount(g), 1001);
  auto out = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(out, "Konsole");
  const std::vector<uint8_t> flags = MarkRecursiveRules(g, console);
  console.Flush();
  EXPECT_EQ(std::count(flags.begin() + 1, flags.end(), 1), 0);
  // From rule 1, and from rule 1001 through rule 1.
  EXPECT_EQ(*out, RegelLine(1, 1001) + RegelLine(1, 1001));
  ComputeBounds(g, flags);
  std::string bounds = "1:(1,2) 2:(1,2)";
  for (int k = 3; k <= 1000; ++k) bounds += " " + std::to_string(k) + ":(1,1)";
  EXPECT_EQ(BoundsText(g), bounds + " 1001:(1,2)");
}

TEST(MarkRecursiveRules, LeavesOutTheLinesBeyondTheLimit) {
  const std::string left_out = "weitere regel-Zeilen ausgelassen\r\n";
  // Rule 1 meets the bad reference of rule 2 four times, rule 2 once more.
  const std::string grammar = Grammar({"S 2 2 2 2", "S 0"});
  std::string five;
  for (int i = 0; i < 5; ++i) five += RegelLine(2, 0);
  // Exactly as many lines as the limit: nothing is left out, so no notice follows.
  EXPECT_EQ(RunCheck(grammar, 5).console, five);
  // The notice comes on top of the four permitted lines and does not count as one of them.
  EXPECT_EQ(RunCheck(grammar, 4).console, five.substr(0, 4 * RegelLine(2, 0).size()) + left_out);
  EXPECT_EQ(RunCheck(grammar, 0).console, left_out);
  // The flags do not depend on the limit.
  EXPECT_EQ(RunCheck(Grammar({"S 0 0 2", "S 2"}), 1).flags, "RR");
}

TEST(MarkRecursiveRules, AstronomicNumbersOfLinesStopAtTheLimit) {
  // Forty layers of two rules over two rules with a bad reference each:
  // each rule refers twice to both rules of the layer below, the first
  // rule of a layer in the order (first, second), the second rule in the
  // order (second, first), so that the lines come in an order that does
  // not repeat. Rule 1 refers to the top with a bad reference before and
  // after. 4^k paths lead down from layer k; from layer 32 on that is 2^64
  // or more, more than a count of lines can hold.
  constexpr int kLayers = 40;
  const auto first = [](int layer) { return std::to_string(2 + 2 * (kLayers - layer)); };
  const auto second = [](int layer) { return std::to_string(3 + 2 * (kLayers - layer)); };
  // A rule of one sequence alternative with the references `refs`.
  const auto rule = [](const std::string& number, const std::vector<std::string>& refs) {
    std::string line = number;
    line += " R";
    for (const std::string& r : refs) {
      line += ' ';
      line += r;
    }
    line += " : 0 0 0 |\r\n#\r\n";
    return line;
  };
  std::string text = rule("1", {"0", first(kLayers), "-1"});
  for (int layer = kLayers; layer >= 1; --layer) {
    const std::string a = first(layer - 1), b = second(layer - 1);
    text += rule(first(layer), {a, b, a, b});
    text += rule(second(layer), {b, a, b, a});
  }
  text += rule(first(0), {"0"});
  text += rule(second(0), {"0"});
  const RuleGraph g = LoadText(text);
  ASSERT_EQ(RuleCount(g), 3 + 2 * kLayers);

  Check check = RunCheck(text);
  EXPECT_EQ(check.flags, std::string(3 + 2 * kLayers, '-'));
  // The search step by step, stopped once it has written one line beyond
  // the limit.
  const testing::PlainGrammar plain = testing::FromGraph(g);
  testing::PlainSearch search(plain);
  search.line_cap = kRegelLineLimit + 1;
  search.MarkRecursiveRules();
  ASSERT_EQ(search.lines, kRegelLineLimit + 1);
  const std::string expected = testing::Limited(search.console, kRegelLineLimit);
  EXPECT_EQ(check.console.substr(0, 200), expected.substr(0, 200));
  EXPECT_EQ(check.console.size(), expected.size());
  EXPECT_TRUE(check.console == expected);
}

}  // namespace
}  // namespace syllables
