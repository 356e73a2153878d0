// SPDX-License-Identifier: MIT
#include "grammatik/coverage.h"

#include <gtest/gtest.h>

#include <set>

#include "grammatik/testing/small_word_classes.h"
#include "grammatik/testing/source_fixture.h"

namespace grammatik {
namespace {

TEST(CoverAlternatives, TakesEveryAlternativeThatCanBeTakenAndSaysWhyNotTheOthers) {
  testing::SourceFixture f;
  // The numbers at the line ends are the alternatives' indexes in source order, which the
  // expectations below use.
  f.Rule("S").Alternative({"A", "E"}).Alternative({"Loop"});          // 0 1
  f.Rule("A").Alternative({"_a", "1", "1"}).Alternative({"_b", "2", "2"});           // 2 3
  f.Rule("E").Alternative({"Ort"}).Alternative({"E", "Bind", "E"});    // 4 5
  f.Rule("Ort").Alternative({"_dort", "1", "1"}).Alternative({"_hier", "1", "1"});   // 6 7
  f.Rule("Bind").Alternative({"_und", "1", "1"});                          // 8
  // Loop's only alternative needs Loop again, so it never ends. Alternative 1 leads only there and
  // has no finite derivation either.
  f.Rule("Loop").Alternative({"Loop", "A"});                        // 9
  // No other rule refers to Fern.
  f.Rule("Fern").Alternative({"_fern", "1", "1"});                         // 10
  const translator::SourceGrammar grammar = f.Grammar();
  const WordClasses classes = testing::SmallWordClasses();
  const std::string text = f.Text();
  const SentenceGrammar g(grammar, text, classes);
  const GrammarFacts facts = FactsOf(g, g.start());
  const Coverage coverage = CoverAlternatives(g, facts, g.start());

  std::set<uint32_t> taken;
  struct Taken : DerivationVisitor {
    std::set<uint32_t>& taken;
    std::set<uint32_t> mine;
    explicit Taken(std::set<uint32_t>& t) : taken(t) {}
    void Enter(int32_t, uint32_t alternative, int) override { mine.insert(alternative); }
    void Word(uint32_t, const Factor&, int, int) override {}
  };
  for (const Derivation& d : coverage.sentences) {
    Taken visitor(taken);
    // The walk must succeed, which shows that the trace fits the grammar.
    ASSERT_TRUE(WalkDerivation(g, g.start(), d, visitor));
    bool news = false;
    // insert has to stand before `news`: the other way round, || would skip it after the first new
    // alternative and leave the rest unrecorded.
    for (uint32_t a : visitor.mine) news = taken.insert(a).second || news;
    EXPECT_TRUE(news) << "a sentence that takes nothing new";
  }
  for (uint32_t a : {0, 2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(taken.count(a), 1u) << a;
  // Two sentences can do: one takes 0, 2, 4 and 6, the next 3, 5, 7 and 8 along with some repeats.
  EXPECT_LT(coverage.sentences.size(), 5u);
  using U = std::vector<std::pair<uint32_t, Untaken>>;
  EXPECT_EQ(coverage.untaken, (U{{1, Untaken::kNoFiniteDerivation},
                                 {9, Untaken::kNoFiniteDerivation},
                                 {10, Untaken::kUnreachable}}));
}

}  // namespace
}  // namespace grammatik
