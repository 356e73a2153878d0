// SPDX-License-Identifier: MIT
// The hint of silben on its grammar: a rule whose number is not its
// position, as in a grammar straight from umsetzen, whose word classes were
// not put in. It goes to standard error after the run and changes nothing
// else.
#pragma once

#include <optional>

#include "syllables/findings.h"
#include "syllables/rule_graph.h"

namespace syllables {

/// The hint on the grammar whose first misnumbered rule is `rule`; none
/// when its position is 0.
std::optional<Finding> MisnumberingHint(const MisnumberedRule& rule);

}  // namespace syllables
