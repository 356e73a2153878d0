// SPDX-License-Identifier: MIT
// Loading: the text of a compiled grammar read into a RuleGraph, rule by
// rule and alternative by alternative. The rewrite relies on the places it
// records there; the rest of the file is copied.
#pragma once

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// Reads a compiled grammar from `input`. A file that ends inside a rule,
/// or holds no rule, gives one console line; what was read up to its end
/// is kept.
RuleGraph ReadGrammar(common::Reader& input, common::Writer& console);

}  // namespace syllables
