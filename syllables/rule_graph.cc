// SPDX-License-Identifier: MIT
#include "syllables/rule_graph.h"

#include <new>

namespace syllables {

void StartRule(RuleGraph& g) { g.rule_begin.push_back(g.rule_begin.back()); }

// The heap is as good as exhausted: the run ends through the run-time
// error stop, as when it is.
void TablesFull() { throw std::bad_alloc(); }

}  // namespace syllables
