// SPDX-License-Identifier: MIT
// The hint of silben on its grammar: a rule whose number is not its
// position, as in a grammar straight from umsetzen, whose word classes were
// not put in. It goes to standard error after the run and changes nothing
// else.
#pragma once

#include <string>
#include <vector>

#include "syllables/rule_graph.h"

namespace syllables {

/// The hint lines (without line end) on the grammar `name` whose first
/// misnumbered rule is `rule`; none when its position is 0.
std::vector<std::string> GrammarHints(const std::string& name, const MisnumberedRule& rule);

}  // namespace syllables
