// SPDX-License-Identifier: MIT
#include "grammatik/sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grammatik/testing/small_word_classes.h"
#include "grammatik/testing/source_fixture.h"

namespace grammatik {
namespace {

using testing::SourceFixture;

// A grammar built from a fixture, with what the draws need.
struct Built {
  explicit Built(SourceFixture& f)
      : grammar(f.Grammar()), source(f.Text()), classes(testing::SmallWordClasses()), g(grammar, source, classes),
        facts(FactsOf(g, g.start())) {}
  translator::SourceGrammar grammar;
  std::string source;
  WordClasses classes;
  SentenceGrammar g;
  GrammarFacts facts;
};

// Alternatives of one, two or three factors, nested and recursive, words
// of one or two syllables.
void Enumerable(SourceFixture& f) {
  f.Rule("S").Alternative({"A", "B"}).Alternative({"B"}).Alternative({"S", "A"});
  f.Rule("A").Alternative({"_a", "1", "2"}).Alternative({"VERB"});
  f.Rule("B").Alternative({"_b", "1", "1"}).Alternative({"A", "(kasus-dativ", "A"});
}

// Every derivation of `node` with exactly `syllables` syllables, as traces.
void Enumerate(const SentenceGrammar& g, int32_t node, int syllables, std::vector<std::vector<uint32_t>>& out) {
  // Expands a list of pending factors (rules or words) left to right.
  struct Pending {
    int32_t node;
    uint32_t factor;
  };
  std::function<void(std::vector<uint32_t>&, std::vector<Pending>, int)> go =
      [&](std::vector<uint32_t>& trace, std::vector<Pending> pending, int left) {
        if (pending.empty()) {
          if (left == 0) out.push_back(trace);
          return;
        }
        // Every rule and word here yields at least one syllable.
        if (left < static_cast<int>(pending.size())) return;
        const Pending p = pending.front();
        pending.erase(pending.begin());
        if (p.node == kWord) {
          const Factor& w = g.factor(p.factor);
          for (int c = std::max<int>(w.least, 0); c <= w.greatest && c <= left; ++c) {
            trace.push_back(static_cast<uint32_t>(c));
            go(trace, pending, left - c);
            trace.pop_back();
          }
          return;
        }
        for (uint32_t a = g.FirstAlternative(p.node); a < g.EndAlternative(p.node); ++a) {
          std::vector<Pending> next;
          for (uint32_t i = g.FirstFactor(a); i < g.EndFactor(a); ++i) next.push_back({g.factor(i).node, i});
          next.insert(next.end(), pending.begin(), pending.end());
          trace.push_back(a);
          go(trace, next, left);
          trace.pop_back();
        }
      };
  std::vector<uint32_t> trace;
  go(trace, {{node, 0}}, syllables);
}

TEST(DrawUniform, DrawsEveryDerivationOfTheRangeEquallyOften) {
  SourceFixture f;
  Enumerable(f);
  Built b(f);
  const DerivationCounts counts(b.g, b.facts, 4);
  std::map<std::vector<uint32_t>, int> seen;
  for (int s = 3; s <= 4; ++s) {
    std::vector<std::vector<uint32_t>> all;
    Enumerate(b.g, b.g.start(), s, all);
    EXPECT_EQ(counts.Of(b.g.start(), s), Natural(all.size())) << s;
    for (const auto& trace : all) seen[trace] = 0;
  }
  ASSERT_GT(seen.size(), 20u);
  Pcg32 random(20240601);
  constexpr int kDraws = 10000;
  for (int i = 0; i < kDraws; ++i) {
    const Derivation d = DrawUniform(b.g, counts, b.g.start(), 3, 4, random);
    ASSERT_EQ(seen.count(d.trace), 1u) << "not a derivation of 3 or 4 syllables";
    ++seen[d.trace];
  }
  // Chi-square against the uniform distribution; the bound is the 0.999
  // quantile for these degrees of freedom (Wilson-Hilferty), so that a fair
  // draw fails one seed in a thousand and this seed passes for good.
  const double expected = static_cast<double>(kDraws) / static_cast<double>(seen.size());
  double chi = 0;
  for (const auto& [trace, n] : seen) chi += (n - expected) * (n - expected) / expected;
  const double k = static_cast<double>(seen.size() - 1);
  const double z = 3.09;
  const double term = 1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k));
  EXPECT_LT(chi, k * term * term * term) << seen.size() << " derivations";
}

TEST(DrawUniform, GivesTheSameDerivationsForTheSameSeed) {
  SourceFixture f;
  Enumerable(f);
  Built b(f);
  const DerivationCounts counts(b.g, b.facts, 9);
  Pcg32 one(5);
  Pcg32 two(5);
  Pcg32 other(6);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    const Derivation d = DrawUniform(b.g, counts, b.g.start(), 9, 9, one);
    EXPECT_EQ(d.trace, DrawUniform(b.g, counts, b.g.start(), 9, 9, two).trace);
    differs = differs || d.trace != DrawUniform(b.g, counts, b.g.start(), 9, 9, other).trace;
    EXPECT_EQ(SentenceOf(b.g, b.g.start(), d).syllables, 9);
  }
  EXPECT_TRUE(differs);
}

TEST(DrawAlternatives, EndsRecursiveGrammarsAndSaysWhereItCut) {
  // E -> E E half the time: without the cut-off a sentence would often
  // never end; the alternative without a finite derivation is never taken.
  SourceFixture f;
  f.Rule("E").Alternative({"E", "E"}).Alternative({"_e", "1", "3"}).Alternative({"X"});
  f.Rule("X").Alternative({"X"});
  Built b(f);
  Pcg32 random(3);
  int cut = 0;
  for (int i = 0; i < 300; ++i) {
    const Derivation d = DrawAlternatives(b.g, b.facts, b.g.start(), random);
    struct Depth : DerivationVisitor {
      int deepest = 0;
      void Enter(int32_t node, uint32_t, int depth) override {
        EXPECT_NE(node, 9) << "the rule without a finite derivation";
        deepest = std::max(deepest, depth);
      }
      void Word(uint32_t, const Factor&, int, int) override {}
    } depth;
    ASSERT_TRUE(WalkDerivation(b.g, b.g.start(), d, depth));
    EXPECT_LE(depth.deepest, kDepthCutoff);
    EXPECT_EQ(d.cut, depth.deepest == kDepthCutoff);
    cut += d.cut ? 1 : 0;
  }
  EXPECT_GT(cut, 0);
  EXPECT_LT(cut, 300);
}

TEST(WalkDerivation, RefusesWhatIsNoDerivation) {
  SourceFixture f;
  f.Rule("S").Alternative({"A", "A"});
  f.Rule("A").Alternative({"_a", "1", "2"});
  Built b(f);
  struct Ignore : DerivationVisitor {
    void Enter(int32_t, uint32_t, int) override {}
    void Word(uint32_t, const Factor&, int, int) override {}
  } ignore;
  const struct {
    std::vector<uint32_t> trace;
    bool valid;
  } cases[] = {
      {{0, 1, 1, 1, 2}, true},
      {{0, 1, 1, 1, 3}, false},     // a count beyond the word's
      {{0, 1, 1, 1}, false},        // one entry short
      {{0, 1, 1, 1, 2, 0}, false},  // one entry too many
      {{1, 1, 1}, false},           // an alternative of another rule
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WalkDerivation(b.g, b.g.start(), Derivation{c.trace, false}, ignore), c.valid);
  }
  EXPECT_EQ(SentenceOf(b.g, b.g.start(), Derivation{{0, 1, 1, 1, 2}, false}).words, "a a");
}

}  // namespace
}  // namespace grammatik
