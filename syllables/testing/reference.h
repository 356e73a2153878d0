// SPDX-License-Identifier: MIT
// Test support, not part of silben: the recursion check and the bounds done
// the plain way, a depth-first search and a computation that recurse on the
// call stack and keep no memory beyond the rule tables, as the yardstick of
// MarkRecursiveRules and ComputeBounds for the differential tests.
//
// They make the changes that silben makes on purpose: a reference outside
// 1..1000, or to a position without a rule, is reported (the former) and
// then not followed and adds nothing; sums hold at 32767 and -32768; a
// rule's minimum, once computed, is kept even when it is 32767. The maximum
// keeps 0 as its "not yet computed" mark here, which gives the same results
// as silben's own mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syllables/rule_graph.h"

namespace syllables::testing {

/// One alternative, held plainly.
struct PlainAlternative {
  bool terminal = false;
  int16_t min = 0;
  int16_t max = 0;
  std::vector<int16_t> references;
};

/// A grammar, held plainly: rules[k - 1] is rule k.
struct PlainGrammar {
  std::vector<std::vector<PlainAlternative>> rules;
};

/// The grammar that `g` holds, with the bounds it holds.
PlainGrammar FromGraph(const RuleGraph& g);

/// The search and the computation step by step, over one grammar.
struct PlainSearch {
  explicit PlainSearch(const PlainGrammar& grammar);

  /// Fills `recursive` and writes the "regel" lines to `console`. Gives up
  /// (with `budget` below 0) after two million references followed, or
  /// once `line_cap` lines are written: the flags are then incomplete.
  void MarkRecursiveRules();
  /// The bounds of every alternative in the form of BoundsText, after
  /// MarkRecursiveRules.
  std::string ComputeBounds();

  const PlainGrammar& g;
  int count;
  /// The rule tables, indexed by position (1..count, and at least
  /// 1..1000).
  std::vector<uint8_t> active, recursive;
  std::vector<int16_t> min_table;
  std::vector<uint8_t> min_known;
  std::vector<int16_t> max_table;
  std::string console;
  /// Steps left before the search is given up (a grammar too big for it).
  long budget = 2'000'000;
  /// The console lines at which the search is given up.
  uint64_t line_cap = UINT64_MAX;
  uint64_t lines = 0;

 private:
  bool CheckRecursion(int a);
  int16_t AlternativeMin(const PlainAlternative& alt);
  int16_t RuleMin(int a);
  int16_t AlternativeMax(const PlainAlternative& alt);
  int16_t RuleMax(int b);
};

}  // namespace syllables::testing
