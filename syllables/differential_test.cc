// SPDX-License-Identifier: MIT
// The recursion check and the bounds against the plain recursive search and
// computation of the test support, on many random small grammars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/testing/memory_io.h"
#include "syllables/bounds.h"
#include "syllables/number.h"
#include "syllables/recursion.h"
#include "syllables/testing/grammars.h"
#include "syllables/testing/reference.h"

namespace syllables {
namespace {

using testing::PlainAlternative;
using testing::PlainGrammar;
using testing::PlainSearch;

// Random grammars of a few rules, with every kind of reference.
struct Generator {
  std::mt19937 random;
  explicit Generator(unsigned seed) : random(seed) {}

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  int16_t Count() {
    switch (Uniform(0, 9)) {
      case 0: return static_cast<int16_t>(Uniform(-32768, 32767));
      case 1: return static_cast<int16_t>(Uniform(15000, 32767));
      case 2: return static_cast<int16_t>(Uniform(-3, 0));
      default: return static_cast<int16_t>(Uniform(0, 5));
    }
  }

  /// A reference from rule `from` (1..rules); with `deep`, mostly to one of
  /// the next few rules, so that chains run through most of the grammar.
  int16_t Reference(int from, int rules, bool deep) {
    if (deep && Uniform(0, 9) != 0) return static_cast<int16_t>(std::min(rules, from + Uniform(1, 3)));
    switch (Uniform(0, 19)) {
      case 0: return 0;
      case 1: return -1;
      case 2: return 1001;
      case 3: return 1000;
      case 4: return static_cast<int16_t>(rules + 1);
      case 5: return static_cast<int16_t>(Uniform(-32768, 32767));
      default: return static_cast<int16_t>(Uniform(1, rules));
    }
  }

  /// A grammar of a few rules, or with `deep` of up to 200 rules whose
  /// references mostly lead on to the next few.
  PlainGrammar Make(bool deep = false) {
    PlainGrammar g;
    int rules = deep ? Uniform(20, 200) : Uniform(1, 7);
    int shape = Uniform(0, 9);  // 0: terminals only, 1: sequences only, else mixed
    int width = deep ? Uniform(1, 2) : Uniform(1, 4);
    for (int k = 0; k < rules; ++k) {
      std::vector<PlainAlternative> alternatives(Uniform(1, 3));
      for (PlainAlternative& alt : alternatives) {
        alt.terminal = shape == 0 || (shape != 1 && Uniform(0, 3) == 0);
        if (alt.terminal) {
          alt.min = Count();
          alt.max = Count();
          continue;
        }
        int n = Uniform(0, width);
        for (int i = 0; i < n; ++i) alt.references.push_back(Reference(k + 1, rules, deep));
      }
      g.rules.push_back(alternatives);
    }
    return g;
  }
};

// The grammar as a compiled grammar file. A reference is written as its
// unsigned 16-bit value, so that every sequence begins with a digit; a
// sequence without references begins with "1A", which is no number.
std::string Text(const PlainGrammar& g, Generator& gen) {
  std::string text;
  for (size_t k = 0; k < g.rules.size(); ++k) {
    text += std::to_string(k + 1) + " R" + std::to_string(k + 1) + " ";
    for (const PlainAlternative& alt : g.rules[k]) {
      if (alt.terminal) {
        text += "W " + std::to_string(alt.min) + " " + std::to_string(alt.max) + " 0 0 0\r\n";
        continue;
      }
      if (alt.references.empty()) text += "1A ";
      for (size_t i = 0; i < alt.references.size(); ++i) {
        text += std::to_string(static_cast<uint16_t>(alt.references[i])) + " ";
        if (gen.Uniform(0, 4) == 0) text += "( GENUS-MASKULINUM ";
      }
      text += ": 0 0 0\r\n|\r\n";
    }
    text += "#\r\n";
  }
  return text;
}

struct Real {
  std::vector<uint8_t> flags;
  std::string console;
  std::string bounds;
};

Real RunReal(const std::string& text, uint64_t limit) {
  RuleGraph g = testing::LoadText(text);
  auto out = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(out, "Konsole");
  Real real;
  real.flags = MarkRecursiveRules(g, console, limit);
  console.Flush();
  real.console = *out;
  ComputeBounds(g, real.flags);
  real.bounds = testing::BoundsText(g);
  return real;
}

// Compares silben with the search step by step on the grammars of `seeds`;
// gives how many were small enough for the latter.
int Compare(unsigned seeds, bool deep) {
  int compared = 0;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    Generator gen(seed);
    PlainGrammar g = gen.Make(deep);
    std::string text = Text(g, gen);
    PlainSearch literal(g);
    literal.MarkRecursiveRules();
    if (literal.budget < 0) continue;
    std::string literal_bounds = literal.ComputeBounds();
    ++compared;

    Real real = RunReal(text, 1'000'000'000);
    for (int k = 1; k <= static_cast<int>(g.rules.size()); ++k)
      EXPECT_EQ(real.flags[k] != 0, literal.recursive[k] != 0) << "seed " << seed << " rule " << k << "\n" << text;
    EXPECT_TRUE(real.console == literal.console) << "seed " << seed << "\n" << text;
    EXPECT_EQ(real.bounds, literal_bounds) << "seed " << seed << "\n" << text;

    // Limited lines.
    uint64_t limit = static_cast<uint64_t>(gen.Uniform(0, 6));
    Real limited = RunReal(text, limit);
    EXPECT_TRUE(limited.console == testing::Limited(literal.console, limit))
        << "seed " << seed << " limit " << limit << "\n" << text;
    EXPECT_EQ(limited.bounds, literal_bounds) << "seed " << seed << "\n" << text;
    if (::testing::Test::HasFailure()) break;  // one grammar shown is enough
  }
  return compared;
}

TEST(Differential, SameFlagsLinesAndBoundsAsTheSearchStepByStep) {
  // Nearly every grammar is small enough for the search step by step.
  EXPECT_GT(Compare(20000, /*deep=*/false), 19000);
}

TEST(Differential, DeepGrammars) {
  // Chains through up to 200 rules; the search step by step gives up on few.
  EXPECT_GT(Compare(2000, /*deep=*/true), 1900);
}

}  // namespace
}  // namespace syllables
