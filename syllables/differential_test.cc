// SPDX-License-Identifier: MIT
// The recursion check and the bounds against the plain recursive search and
// computation, step by step and without memory, on many random small
// grammars. The step-by-step versions live here only.
//
// They make the changes that silben makes on purpose:
// a reference outside 1..1000, or to a position without a rule, is reported
// (the former) and then not followed and adds nothing; sums hold at 32767
// and -32768; a rule's minimum, once computed, is kept even when it is
// 32767. The maximum keeps 0 as its "not yet computed" mark here, which
// gives the same results as silben's own mark.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "syllables/bounds.h"
#include "syllables/number.h"
#include "syllables/recursion.h"
#include "syllables/testing/grammars.h"

namespace syllables {
namespace {

struct Alternative {
  bool terminal = false;
  int16_t min = 0;
  int16_t max = 0;
  std::vector<int16_t> references;
};

struct Grammar {
  /// rules[k - 1] is rule k.
  std::vector<std::vector<Alternative>> rules;
};

// a + b, held at 32767 and -32768 instead of wrapping around.
int16_t SaturatingAdd(int16_t a, int16_t b) {
  const int sum = int{a} + int{b};
  return static_cast<int16_t>(sum > INT16_MAX ? INT16_MAX : sum < INT16_MIN ? INT16_MIN : sum);
}

// The search and the computation step by step.
struct Literal {
  const Grammar& g;
  int count;
  bool active[1001] = {};
  bool recursive[1001] = {};
  int16_t min_table[1001] = {};
  bool min_known[1001] = {};
  int16_t max_table[1001] = {};
  std::string console;
  /// Steps left before the search is given up (a grammar too big for it).
  long budget = 2'000'000;

  explicit Literal(const Grammar& grammar) : g(grammar), count(static_cast<int>(grammar.rules.size())) {
    for (int16_t& m : min_table) m = INT16_MAX;
  }

  bool CheckRecursion(int a) {
    bool result = false;
    for (const Alternative& alt : g.rules[a - 1]) {
      if (result) break;
      if (alt.terminal) continue;
      for (int r : alt.references) {
        if (result) break;
        if (--budget < 0) return true;
        if (r < 1 || r > 1000) {
          console += testing::RegelLine(a, r);
          continue;
        }
        if (r > count) continue;
        if (active[r]) {
          result = true;
        } else {
          active[r] = true;
          result = CheckRecursion(r);
          active[r] = false;
        }
      }
    }
    return result;
  }

  void MarkRecursiveRules() {
    for (int i = 1; i <= count; ++i) {
      active[i] = true;
      recursive[i] = CheckRecursion(i);
      active[i] = false;
    }
  }

  int16_t AlternativeMin(const Alternative& alt) {
    if (alt.terminal) return alt.min;
    int16_t sum = 0;
    for (int r : alt.references)
      if (r >= 1 && r <= count) sum = SaturatingAdd(sum, RuleMin(r));
    return sum;
  }

  int16_t RuleMin(int a) {
    if (active[a]) return 1000;
    if (min_known[a]) return min_table[a];
    active[a] = true;
    int16_t m = 32767;
    for (const Alternative& alt : g.rules[a - 1]) {
      int16_t s = AlternativeMin(alt);
      if (s < m) m = s;
    }
    active[a] = false;
    min_table[a] = m;
    min_known[a] = true;
    return m;
  }

  int16_t AlternativeMax(const Alternative& alt) {
    if (alt.terminal) return alt.max;
    int16_t sum = 0;
    for (int r : alt.references)
      if (r >= 1 && r <= count) sum = SaturatingAdd(sum, RuleMax(r));
    return sum;
  }

  int16_t RuleMax(int b) {
    if (recursive[b]) return 1000;
    if (max_table[b] != 0) return max_table[b];
    int16_t m = 0;
    for (const Alternative& alt : g.rules[b - 1]) {
      int16_t s = AlternativeMax(alt);
      if (s > m) m = s;
    }
    max_table[b] = m;
    return m;
  }

  /// The bounds in the form of testing::BoundsText.
  std::string ComputeBounds() {
    std::string s;
    for (int i = 1; i <= count; ++i) {
      if (!s.empty()) s += ' ';
      s += std::to_string(i) + ":";
      for (const Alternative& alt : g.rules[i - 1]) {
        int16_t min = AlternativeMin(alt);
        int16_t max = AlternativeMax(alt);
        s += "(" + std::to_string(min) + "," + std::to_string(max) + ")";
      }
    }
    return s;
  }
};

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

  int16_t Reference(int rules) {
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

  Grammar Make() {
    Grammar g;
    int rules = Uniform(1, 7);
    int shape = Uniform(0, 9);  // 0: terminals only, 1: sequences only, else mixed
    int width = Uniform(1, 4);
    for (int k = 0; k < rules; ++k) {
      std::vector<Alternative> alternatives(Uniform(1, 3));
      for (Alternative& alt : alternatives) {
        alt.terminal = shape == 0 || (shape != 1 && Uniform(0, 3) == 0);
        if (alt.terminal) {
          alt.min = Count();
          alt.max = Count();
          continue;
        }
        int n = Uniform(0, width);
        for (int i = 0; i < n; ++i) alt.references.push_back(Reference(rules));
      }
      g.rules.push_back(alternatives);
    }
    return g;
  }
};

// The grammar as a compiled grammar file. A reference is written as its
// unsigned 16-bit value, so that every sequence begins with a digit; a
// sequence without references begins with "1A", which is no number.
std::string Text(const Grammar& g, Generator& gen) {
  std::string text;
  for (size_t k = 0; k < g.rules.size(); ++k) {
    text += std::to_string(k + 1) + " R" + std::to_string(k + 1) + " ";
    for (const Alternative& alt : g.rules[k]) {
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
  common::Writer console = common::Writer::ToMemory(out, "Konsole");
  Real real;
  real.flags = MarkRecursiveRules(g, console, limit);
  console.Flush();
  real.console = *out;
  ComputeBounds(g, real.flags);
  real.bounds = testing::BoundsText(g);
  return real;
}

// The first `limit` lines of `console`, and the closing line if there were more.
std::string Limited(const std::string& console, uint64_t limit) {
  size_t pos = 0;
  for (uint64_t i = 0; i < limit; ++i) {
    pos = console.find('\n', pos);
    if (pos == std::string::npos) return console;
    ++pos;
  }
  if (pos == console.size()) return console;
  return console.substr(0, pos) + "weitere regel-Zeilen ausgelassen\r\n";
}

TEST(Differential, SameFlagsLinesAndBoundsAsTheSearchStepByStep) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 20000; ++seed) {
    Generator gen(seed);
    Grammar g = gen.Make();
    std::string text = Text(g, gen);
    Literal literal(g);
    literal.MarkRecursiveRules();
    if (literal.budget < 0) continue;
    std::string literal_bounds = literal.ComputeBounds();
    ++compared;

    Real real = RunReal(text, 1'000'000'000);
    for (int k = 1; k <= static_cast<int>(g.rules.size()); ++k)
      ASSERT_EQ(real.flags[k] != 0, literal.recursive[k]) << "seed " << seed << " rule " << k << "\n" << text;
    ASSERT_TRUE(real.console == literal.console) << "seed " << seed << "\n" << text;
    ASSERT_EQ(real.bounds, literal_bounds) << "seed " << seed << "\n" << text;

    // Limited lines.
    uint64_t limit = static_cast<uint64_t>(gen.Uniform(0, 6));
    Real limited = RunReal(text, limit);
    ASSERT_TRUE(limited.console == Limited(literal.console, limit))
        << "seed " << seed << " limit " << limit << "\n" << text;
    ASSERT_EQ(limited.bounds, literal_bounds) << "seed " << seed << "\n" << text;
  }
  // Nearly every grammar is small enough for the search step by step.
  EXPECT_GT(compared, 19000);
}

}  // namespace
}  // namespace syllables
