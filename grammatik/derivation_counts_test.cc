// SPDX-License-Identifier: MIT
#include "grammatik/derivation_counts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammatik/testing/small_word_classes.h"
#include "grammatik/testing/source_fixture.h"

namespace grammatik {
namespace {

using testing::SourceFixture;

// The counts of the start rule by syllables 0..limit, in decimal.
std::vector<std::string> StartCounts(SourceFixture& fixture, int limit) {
  const translator::SourceGrammar grammar = fixture.Grammar();
  const WordClasses classes = testing::SmallWordClasses();
  const std::string text = fixture.Text();
  const SentenceGrammar g(grammar, text, classes);
  const GrammarFacts facts = FactsOf(g, g.start());
  EXPECT_TRUE(FindZeroCycle(g, facts).alternatives.empty());
  const DerivationCounts counts(g, facts, limit);
  std::vector<std::string> out;
  for (int s = 0; s <= limit; ++s) out.push_back(counts.Of(g.start(), s).ToDecimal());
  return out;
}

TEST(DerivationCounts, CountsTreesAndWordCounts) {
  using V = std::vector<std::string>;
  {
    // Each A is x (1) or y with 1 or 2: two ways of 1, one of 2.
    SourceFixture f;
    f.Rule("S").Alternative({"A", "(genus-maskulinum", "A"});
    f.Rule("A").Alternative({"_x", "1", "1"}).Alternative({"_y", "1", "2"});
    EXPECT_EQ(StartCounts(f, 5), (V{"0", "0", "4", "4", "1", "0"}));
  }
  {
    // Words of the classes; a word with least > greatest is never drawn,
    // a negative least counts from 0, and a count that is no number is 0.
    SourceFixture f;
    f.Rule("S").Alternative({"VERB", "SUBSTANTIV_SACHE"}).Alternative({"B"});
    f.Rule("B").Alternative({"_leer", "3", "2"}).Alternative({"_neg", "-1", "0"}).Alternative({"_text", "x", "y"});
    EXPECT_EQ(StartCounts(f, 4), (V{"2", "0", "1", "1", "0"}));
  }
  {
    // Two alternatives alike are two derivations; ":" items yield nothing.
    SourceFixture f;
    f.Rule("S").Alternative({"A", ":X"}).Alternative({"A"});
    f.Rule("A").Alternative({"_a", "1", "1"});
    EXPECT_EQ(StartCounts(f, 2), (V{"0", "2", "0"}));
  }
}

TEST(DerivationCounts, CountsPastSixtyFourBitsExactly) {
  // E -> o | E b E with b of 0 syllables: the derivations of s syllables
  // are the binary trees of s leaves, Catalan(s - 1).
  SourceFixture f;
  f.Rule("E").Alternative({"O"}).Alternative({"E", "B", "E"});
  f.Rule("O").Alternative({"_o", "1", "1"});
  f.Rule("B").Alternative({"_b", "0", "0"});
  constexpr int kLimit = 60;
  const std::vector<std::string> counts = StartCounts(f, kLimit);
  Natural catalan(1);  // Catalan(0)
  EXPECT_EQ(counts[0], "0");
  for (int n = 0; n < kLimit; ++n) {
    EXPECT_EQ(counts[static_cast<size_t>(n + 1)], catalan.ToDecimal()) << n + 1;
    // Catalan(n + 1) = Catalan(n) * 2 (2n + 1) / (n + 2).
    catalan.MultiplySmall(static_cast<uint32_t>(2 * (2 * n + 1)));
    EXPECT_EQ(catalan.DivideSmall(static_cast<uint32_t>(n + 2)), 0u);
  }
  EXPECT_GT(counts[kLimit].size(), 20u);
}

TEST(FindZeroCycle, NamesTheCycleThroughFactorsOfNoSyllable) {
  const struct {
    const char* what;
    void (*build)(SourceFixture&);
    size_t length;
  } cases[] = {
      {"through a condition",
       [](SourceFixture& f) {
         f.Rule("A").Alternative({"B", "(numerus-plural"}).Alternative({"_a", "1", "1"});
         f.Rule("B").Alternative({"A"});
       },
       2},
      {"beside a word of 0 syllables",
       [](SourceFixture& f) {
         f.Rule("A").Alternative({"N", "A"}).Alternative({"_a", "1", "1"});
         f.Rule("N").Alternative({"_n", "0", "1"});
       },
       1},
      {"beside a word that needs a syllable: none",
       [](SourceFixture& f) {
         f.Rule("A").Alternative({"N", "A"}).Alternative({"_a", "1", "1"});
         f.Rule("N").Alternative({"_n", "1", "1"});
       },
       0},
      {"a cycle without any finite derivation: none",
       [](SourceFixture& f) {
         f.Rule("A").Alternative({"B"});
         f.Rule("B").Alternative({"A"});
       },
       0},
      {"a cycle the start does not reach: none",
       [](SourceFixture& f) {
         f.Rule("S").Alternative({"_s", "1", "1"});
         f.Rule("A").Alternative({"A"}).Alternative({"_a", "1", "1"});
       },
       0},
  };
  for (const auto& c : cases) {
    SourceFixture f;
    c.build(f);
    const translator::SourceGrammar grammar = f.Grammar();
    const WordClasses classes = testing::SmallWordClasses();
    const std::string text = f.Text();
  const SentenceGrammar g(grammar, text, classes);
    const ZeroCycle cycle = FindZeroCycle(g, FactsOf(g, g.start()));
    ASSERT_EQ(cycle.alternatives.size(), c.length) << c.what;
    // Each alternative refers to the rule of the next one.
    for (size_t k = 0; k < cycle.alternatives.size(); ++k) {
      const uint32_t a = cycle.alternatives[k];
      const int32_t next = g.NodeOf(cycle.alternatives[(k + 1) % cycle.alternatives.size()]);
      bool refers = false;
      for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) refers = refers || g.factor(i).node == next;
      EXPECT_TRUE(refers) << c.what << " " << k;
    }
  }
}

}  // namespace
}  // namespace grammatik
