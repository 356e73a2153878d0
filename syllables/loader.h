// SPDX-License-Identifier: MIT
// Loading: the text of a compiled grammar read into a RuleGraph, rule by
// rule and alternative by alternative. The loader is silben's one reader of
// the format: the rewrite makes the splices that it records there and
// copies the rest of the file.
#pragma once

#include <cstdint>
#include <vector>

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/findings.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Where the word of a terminal alternative stands in the file: its
/// offset and the length of the token as read (at most kMaxTokenLength).
struct WordPlace {
  uint64_t offset = 0;
  uint32_t length = 0;
};

/// Reads a compiled grammar from `input`. A file that ends inside a rule,
/// or holds no rule, gives one finding to `findings`; what was read up to
/// its end is kept. With `words`, the place of every terminal's word is
/// appended there, in file order.
RuleGraph ReadGrammar(common::Reader& input, FindingSink& findings, std::vector<WordPlace>* words = nullptr);

/// Reads a compiled grammar from `input` as above, the finding written as
/// its console line.
RuleGraph ReadGrammar(common::Reader& input, common::Writer& console);

}  // namespace syllables
