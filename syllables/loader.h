// SPDX-License-Identifier: MIT
// Loading: the text of a compiled grammar read into a RuleGraph, rule by
// rule and alternative by alternative. The loader is silben's one reader of
// the format: the rewrite makes the splices that it records there and
// copies the rest of the file.
#pragma once

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/findings.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Reads a compiled grammar from `input`. A file that ends inside a rule,
/// or holds no rule, gives one finding to `findings`; what was read up to
/// its end is kept.
RuleGraph ReadGrammar(common::Reader& input, FindingSink& findings);

/// Reads a compiled grammar from `input` as above, the finding written as
/// its console line.
RuleGraph ReadGrammar(common::Reader& input, common::Writer& console);

}  // namespace syllables
