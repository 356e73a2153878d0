// SPDX-License-Identifier: MIT
// The sentence preview on generated grammars, against a reference of its
// own that reads the source's structure directly: every drawn derivation
// re-reads as a derivation of the start rule with the syllables it says,
// within the reference's least count; the counts by syllables are those of
// a plain recursive count; the coverage takes every alternative that the
// reference finds derivable and reachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grammatik/coverage.h"
#include "grammatik/derivation_counts.h"
#include "grammatik/diagnostic.h"
#include "grammatik/sampler.h"
#include "grammatik/sentence_grammar.h"
#include "grammatik/testing/collect.h"
#include "grammatik/testing/small_word_classes.h"
#include "syllables/number.h"
#include "tests/grammatik/generated_grammar.h"
#include "translator/source_grammar.h"

namespace grammatik {
namespace {

using translator::ItemKind;

// The reference: rules by their number in the compiled grammar, read from
// the SourceGrammar and the word classes alone.
struct Reference {
  const translator::SourceGrammar& g;
  std::string_view source;
  const WordClasses& classes;

  // The rule a number names: 0..7 the classes, 8.. the source rules.
  int RuleOf(int number) const { return number == 1 ? 8 : number - 2; }
  int Rules() const { return 8 + static_cast<int>(g.rules.size()); }
  struct Piece {
    bool word;
    int rule;
    int least;
    int greatest;
  };
  // The pieces of alternative `a` of rule `r` (r >= 8), or of word `a` of
  // class `r`.
  std::vector<Piece> Pieces(int r, uint32_t a) const {
    std::vector<Piece> out;
    if (r < 8) {
      const ClassWord& w = classes.rules[static_cast<size_t>(r)][a];
      out.push_back({true, -1, std::max<int>(w.least, 0), w.greatest});
      return out;
    }
    const translator::SourceAlternative& alt = g.alternatives[a];
    for (uint32_t i = alt.first_item; i < alt.first_item + alt.item_count; ++i) {
      const translator::SourceItem& item = g.items[i];
      if (item.kind == ItemKind::kReference) {
        const int rule = RuleOf(item.number);
        if (rule < Rules()) out.push_back({false, rule, 0, 0});
      } else if (item.kind == ItemKind::kTerminal) {
        const auto number = [&](uint32_t k) {
          return static_cast<int>(
              syllables::ReadNumber(SpanText(source, g.data[item.first_data + k]).substr(0, 130)).value_or(0));
        };
        out.push_back({true, -1, std::max(number(0), 0), number(1)});
      }
    }
    return out;
  }
  std::vector<uint32_t> Alternatives(int r) const {
    std::vector<uint32_t> out;
    if (r < 8) {
      for (uint32_t w = 0; w < classes.rules[static_cast<size_t>(r)].size(); ++w) out.push_back(w);
    } else {
      const translator::SourceRule& rule = g.rules[static_cast<size_t>(r - 8)];
      for (uint32_t a = rule.first_alternative; a < rule.first_alternative + rule.alternative_count; ++a)
        out.push_back(a);
    }
    return out;
  }

  // Reads `trace` from `at` as a derivation of rule `r`; the syllables,
  // or nullopt when it is none.
  std::optional<int64_t> Read(int r, const std::vector<uint32_t>& trace, size_t& at,
                              const SentenceGrammar& sg) const {
    if (at >= trace.size()) return std::nullopt;
    uint32_t a = trace[at++];
    // The preview numbers the class words after the source alternatives.
    if (r < 8) {
      if (a < sg.FirstAlternative(r) || a >= sg.EndAlternative(r)) return std::nullopt;
      a -= sg.FirstAlternative(r);
    } else {
      const std::vector<uint32_t> own = Alternatives(r);
      if (std::find(own.begin(), own.end(), a) == own.end()) return std::nullopt;
    }
    int64_t sum = 0;
    for (const Piece& p : Pieces(r, a)) {
      if (p.word) {
        if (at >= trace.size()) return std::nullopt;
        const auto c = static_cast<int64_t>(trace[at++]);
        if (c < p.least || c > p.greatest) return std::nullopt;
        sum += c;
      } else {
        const std::optional<int64_t> below = Read(p.rule, trace, at, sg);
        if (!below) return std::nullopt;
        sum += *below;
      }
    }
    return sum;
  }

  // The least syllables of each rule, by rounds; -1 for none.
  std::vector<int64_t> Least() const {
    std::vector<int64_t> least(static_cast<size_t>(Rules()), -1);
    for (bool changed = true; changed;) {
      changed = false;
      for (int r = 0; r < Rules(); ++r)
        for (uint32_t a : Alternatives(r)) {
          int64_t sum = 0;
          for (const Piece& p : Pieces(r, a)) {
            const int64_t part = p.word ? (p.least <= p.greatest ? p.least : -1) : least[static_cast<size_t>(p.rule)];
            if (part < 0 || sum < 0) {
              sum = -1;
            } else {
              sum += part;
            }
          }
          if (sum >= 0 && (least[static_cast<size_t>(r)] < 0 || sum < least[static_cast<size_t>(r)])) {
            least[static_cast<size_t>(r)] = sum;
            changed = true;
          }
        }
    }
    return least;
  }

  // The derivations of rule r with s syllables, counted top-down (the
  // grammar must have no cycle of rules through factors of no syllable
  // among the rules that have a derivation, whose least counts `least`
  // holds).
  std::vector<int64_t> least;
  std::map<std::pair<int, int>, uint64_t> memo;
  uint64_t Count(int r, int s) {
    if (s < least[static_cast<size_t>(r)] || least[static_cast<size_t>(r)] < 0) return 0;
    const auto key = std::make_pair(r, s);
    if (const auto found = memo.find(key); found != memo.end()) return found->second;
    uint64_t total = 0;
    for (uint32_t a : Alternatives(r)) total += CountPieces(Pieces(r, a), 0, s);
    memo[key] = total;
    return total;
  }
  uint64_t CountPieces(const std::vector<Piece>& pieces, size_t from, int s) {
    if (from == pieces.size()) return s == 0 ? 1 : 0;
    const Piece& p = pieces[from];
    uint64_t total = 0;
    // What the pieces yield at least: no piece is asked for fewer
    // syllables than that, so that a rule asks for its own count only
    // through pieces of no syllable.
    const auto least_of = [&](const Piece& q) {
      return q.word ? (q.least <= q.greatest ? int64_t{q.least} : int64_t{-1}) : least[static_cast<size_t>(q.rule)];
    };
    int64_t after = 0;
    for (size_t k = from + 1; k < pieces.size(); ++k) {
      if (least_of(pieces[k]) < 0) return 0;
      after += least_of(pieces[k]);
    }
    if (least_of(p) < 0) return 0;
    for (int t = static_cast<int>(least_of(p)); t <= s - after; ++t) {
      const uint64_t rest = CountPieces(pieces, from + 1, s - t);
      if (rest == 0) continue;
      total += rest * (p.word ? (t >= p.least && t <= p.greatest ? 1 : 0) : Count(p.rule, t));
    }
    return total;
  }
};

TEST(BeispielProperties, SentencesCountsAndCoverageAgreeWithTheReference) {
  const WordClasses classes = testing::SmallWordClasses();
  int drawn = 0;
  int counted = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const std::string source = testing::GenerateGrammar(seed, false);
    bool errors = false;
    for (const testing::Found& d : testing::CheckText(source)) errors = errors || d.severity == Severity::kError;
    if (errors) continue;
    const translator::SourceGrammar grammar = translator::ReadSourceGrammar(source);
    const SentenceGrammar g(grammar, source, classes);
    if (g.start() < 0) continue;
    const GrammarFacts facts = FactsOf(g, g.start());
    Reference ref{grammar, source, classes, {}, {}};
    const std::vector<int64_t> least = ref.Least();
    ref.least = least;
    ASSERT_EQ(least[8] < 0, facts.height[8] == kNoDerivation) << seed;
    if (least[8] < 0) continue;

    Pcg32 random(seed);
    for (int i = 0; i < 10; ++i) {
      const Derivation d = DrawAlternatives(g, facts, g.start(), random);
      size_t at = 0;
      const std::optional<int64_t> syllables = ref.Read(8, d.trace, at, g);
      ASSERT_TRUE(syllables && at == d.trace.size()) << "seed " << seed << ": no derivation";
      EXPECT_EQ(*syllables, SentenceOf(g, g.start(), d).syllables) << seed;
      EXPECT_GE(*syllables, least[8]) << seed;
      ++drawn;
    }

    const Coverage coverage = CoverAlternatives(g, facts, g.start());
    struct Taken : DerivationVisitor {
      std::set<uint32_t> alternatives;
      void Enter(int32_t, uint32_t alternative, int) override { alternatives.insert(alternative); }
      void Word(uint32_t, const Factor&, int, int) override {}
    } taken;
    for (const Derivation& d : coverage.sentences) {
      size_t at = 0;
      ASSERT_TRUE(ref.Read(8, d.trace, at, g)) << seed;
      ASSERT_TRUE(WalkDerivation(g, g.start(), d, taken)) << seed;
    }
    // The reference's alternatives that a sentence can take: derivable
    // ones of the rules that derivable alternatives lead to from the start.
    const auto derivable = [&](int r, uint32_t a) {
      for (const Reference::Piece& p : ref.Pieces(r, a))
        if (p.word ? p.least > p.greatest : least[static_cast<size_t>(p.rule)] < 0) return false;
      return true;
    };
    std::set<int> led{8};
    for (std::vector<int> todo{8}; !todo.empty();) {
      const int r = todo.back();
      todo.pop_back();
      for (uint32_t a : ref.Alternatives(r)) {
        if (!derivable(r, a)) continue;
        for (const Reference::Piece& p : ref.Pieces(r, a))
          if (!p.word && led.insert(p.rule).second) todo.push_back(p.rule);
      }
    }
    for (int r = 8; r < ref.Rules(); ++r)
      for (uint32_t a : ref.Alternatives(r))
        EXPECT_EQ(taken.alternatives.count(a), led.count(r) != 0 && derivable(r, a) ? 1u : 0u)
            << "seed " << seed << " alternative " << a;
    EXPECT_EQ(taken.alternatives.size() - std::count_if(taken.alternatives.begin(), taken.alternatives.end(),
                                                        [&](uint32_t a) { return !g.IsSourceAlternative(a); }) +
                  coverage.untaken.size(),
              grammar.alternatives.size())
        << seed;

    if (!FindZeroCycle(g, facts).alternatives.empty()) continue;
    constexpr int kLimit = 6;
    const DerivationCounts counts(g, facts, kLimit);
    for (int s = 0; s <= kLimit; ++s)
      EXPECT_EQ(counts.Of(g.start(), s), Natural(ref.Count(8, s))) << "seed " << seed << " syllables " << s;
    ++counted;
    for (int s = 0; s <= kLimit; ++s) {
      if (counts.Of(g.start(), s).IsZero()) continue;
      const Derivation d = DrawUniform(g, counts, g.start(), s, s, random);
      size_t at = 0;
      EXPECT_EQ(ref.Read(8, d.trace, at, g), std::optional<int64_t>(s)) << seed;
    }
  }
  EXPECT_GT(drawn, 500);
  EXPECT_GT(counted, 50);
}

}  // namespace
}  // namespace grammatik
