// SPDX-License-Identifier: MIT
#include "syllables/bounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/testing/memory_io.h"
#include "syllables/recursion.h"
#include "syllables/testing/grammars.h"

namespace syllables {
namespace {

using testing::BoundsText;
using testing::Grammar;
using testing::LoadText;

// Loads, marks and counts in the order ComputeBounds depends on, since the marks preset the maxima
// of recursive rules to 1000. The result gives each rule's number, then one (least,greatest) pair
// per alternative in file order.
std::string Bounds(const std::string& text) {
  RuleGraph g = LoadText(text);
  auto out = std::make_shared<std::string>();
  // Takes the messages of the recursion check; the tests here compare only the bounds.
  common::Writer console = common::MemoryWriter(out, "Konsole");
  ComputeBounds(g, MarkRecursiveRules(g, console));
  return BoundsText(g);
}

// `item` brings its own leading blank, so "S" + Repeat(" 2", 3) gives "S 2 2 2".
std::string Repeat(const std::string& item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item;
  return s;
}

TEST(ComputeBounds, GivesEveryAlternativeItsLeastAndGreatestCount) {
  struct Case {
    const char* name;
    std::string grammar;
    std::string bounds;
  };
  // In the cut case rule 1 is first computed as min(1000 + 2, 1) = 1, so its own sequence gets the
  // minimum 1 + 2 = 3. Where the value computed first is kept, rule 1 is worked out inside rule 2,
  // is cut to 1000 and keeps that, though its only alternative ends with the minimum 2.
  const Case cases[] = {
      {"a sequence adds up the rules it refers to", Grammar({"S 2 3", "T 1 2", "T 2 3"}),
       "1:(3,5) 2:(1,2) 3:(2,3)"},
      {"a rule has its least minimum and its greatest maximum",
       Grammar({"S 2 3", "T 1 1;T 2 3", "T 0 0;S 2"}), "1:(1,6) 2:(1,1)(2,3) 3:(0,0)(1,3)"},
      {"a rule that refers to itself", Grammar({"S 1"}), "1:(1000,1000)"},
      {"the cut adds 1000 to the minimum", Grammar({"S 1 2;T 1 1", "T 2 2"}),
       "1:(3,1002)(1,1) 2:(2,2)"},
      {"a cycle of two behind the start", Grammar({"S 2", "S 3", "S 2"}),
       "1:(1000,1000) 2:(1000,1000) 3:(1000,1000)"},
      {"a minimum keeps the value computed first",
       Grammar({"S 2", "S 1;S 3", "S 2;T 2 2"}), "1:(2,1000) 2:(1000,1000)(2,1000) 3:(2,1000)(2,2)"},
      {"words only: no cut and no 1000", Grammar({"T 3 4;T 1 2;T 2 7"}), "1:(3,4)(1,2)(2,7)"},
      {"an empty reference list", "1 R 1A ( X : 5 5 0 |\r\n#\r\n", "1:(0,0)"},
      {"references that name no rule add nothing", Grammar({"S 0 2 1001 3 -4", "T 1 2"}),
       "1:(1,2) 2:(1,2)"},
      {"terminal counts stay as read, negative ones too", Grammar({"S 2 2", "T -3 -1"}),
       "1:(-6,0) 2:(-3,-1)"},
      {"the maximum of a rule is at least 0", Grammar({"S 2", "T -3 -1"}), "1:(-3,0) 2:(-3,-1)"},
      {"shared sub-rules whose maximum is 0", Grammar({"S 2 2", "S 3 3", "T 0 0"}),
       "1:(0,0) 2:(0,0) 3:(0,0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bounds(c.grammar), c.bounds) << c.name;
}

TEST(ComputeBounds, SumsHoldAtThe16BitLimits) {
  struct Case {
    const char* name;
    std::string grammar;
    std::string bounds;
  };
  // Each addition is clamped at once, so order counts: 20000 + 20000 is held at 32767, and -5 then
  // gives 32762. The maximum stays at 32767 there because a rule's maximum is at least 0. In the
  // last case rule 2 ends with min(32767, 5) = 5, so rule 1 gets 33 * 5 = 165.
  const Case cases[] = {
      {"33 references to a recursive rule", Grammar({"S" + Repeat(" 2", 33), "S 2"}),
       "1:(32767,32767) 2:(1000,1000)"},
      {"large counts", Grammar({"S 2 2", "T 20000 30000"}), "1:(32767,32767) 2:(20000,30000)"},
      {"large negative counts", Grammar({"S 2 2", "T -20000 -30000"}), "1:(-32768,0) 2:(-20000,-30000)"},
      {"a held sum goes down again, from left to right", Grammar({"S 2 2 3", "T 20000 20000", "T -5 -5"}),
       "1:(32762,32767) 2:(20000,20000) 3:(-5,-5)"},
      // A minimum of 32767 is kept like any other: rule 1 is computed once,
      // inside rule 2 (which is then cut), and keeps 33 * 1000.
      {"a held minimum is kept", Grammar({"S" + Repeat(" 2", 33), "S 1;T 5 5"}),
       "1:(165,32767) 2:(32767,1000)(5,5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bounds(c.grammar), c.bounds) << c.name;
}

}  // namespace
}  // namespace syllables
