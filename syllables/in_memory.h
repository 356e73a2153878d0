// SPDX-License-Identifier: MIT
// silben in memory: the bytes of a compiled grammar (with its word
// classes) in, the counted grammar's bytes and what silben would tell about
// it out, without a file. For a front-end that runs the whole pipeline in
// memory and replaces NAME.BAK and NAME.GRA itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/writer.h"
#include "syllables/count.h"
#include "syllables/findings.h"

namespace syllables {

/// A grammar counted in memory.
struct CountedGrammar {
  /// The new grammar: the bytes that silben writes as NAME.GRA when NAME.GRA
  /// holds the grammar that was given.
  std::string bytes;
  /// What silben finds, in the order of its console lines, then the hint
  /// (see FindingText, ConsoleText and HintLines for the texts).
  std::vector<Finding> findings;
  /// The bounds of SATZ; none when the grammar held no rule.
  std::optional<StartBounds> satz;
};

/// Counts the grammar `grammar` as silben counts NAME.GRA. No file is
/// touched.
CountedGrammar CountGrammarBytes(std::string_view grammar);

/// A grammar in memory counted, before the counted grammar is written: what
/// CountGrammarBytes gives, but for the bytes, which WriteCountedGrammar
/// writes where the caller wants them (a file, without a copy in memory).
struct GrammarCount {
  /// The grammar loaded, with the bounds of every alternative.
  CountedGraph counted;
  /// As in CountedGrammar.
  std::vector<Finding> findings;
  std::optional<StartBounds> satz;
};

/// Counts the grammar `grammar`, which must stay as it is until the counted
/// grammar is written.
GrammarCount CountGrammarInMemory(std::string_view grammar);

/// Writes the counted grammar (CountedGrammar::bytes) of `grammar`, counted
/// as `count`, to `output`.
void WriteCountedGrammar(std::string_view grammar, const GrammarCount& count, common::Writer& output);

}  // namespace syllables
