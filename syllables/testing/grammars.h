// SPDX-License-Identifier: MIT
// Test support, not part of silben: grammars for the unit tests and the
// fuzzer, made from short forms or at random, loaded from text, and the
// bounds and console lines of a run as short texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/reader.h"
#include "common/testing/memory_io.h"
#include "syllables/rule_graph.h"

namespace syllables::testing {

/// Loads a compiled grammar from `text`, handed over in spans of `spans`;
/// what the loader wrote to the console goes to `*console` when given.
RuleGraph LoadText(std::string_view text, std::string* console = nullptr, common::SpanSizes spans = {});

/// A reader over a file that holds `text`: a temporary file, gone from its
/// folder at once. For tests that need the buffer loads of a file.
common::Reader FileReader(const std::string& text);

/// A random file of up to `tokens` grammar-like tokens: numbers, words,
/// "#", ":", "|", overlong tokens, the odd ^Z, between separators; with
/// `rules`, mostly whole rules of the compiled form.
std::string TokenSoup(unsigned seed, int tokens, bool rules = false);

/// A compiled grammar from short forms of its rules, alternatives
/// separated by ";": "S 2 3" a sequence with the references 2 and 3,
/// "T a b" a terminal with the counts a and b. Rule k is the k-th string.
std::string Grammar(std::initializer_list<std::string> rules);

/// Every rule with the (min,max) of its alternatives: "1:(3,5) 2:(1,2)".
std::string BoundsText(const RuleGraph& g);

/// One console line about a reference outside 1..1000.
std::string RegelLine(int rule, int reference);

/// The first `limit` lines of `console`, and the line that says that more
/// were left out if there were more: the console of a run with that limit.
std::string Limited(const std::string& console, uint64_t limit);

}  // namespace syllables::testing
