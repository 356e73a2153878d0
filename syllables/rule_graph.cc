#include "syllables/rule_graph.h"

namespace syllables {

void StartRule(RuleGraph& g) { g.rule_begin.push_back(g.rule_begin.back()); }

uint32_t AddAlternative(RuleGraph& g, bool terminal) {
  uint32_t index = static_cast<uint32_t>(g.alternatives.size());
  AlternativeNode node;
  node.first_reference = static_cast<uint32_t>(g.references.size());
  node.terminal = terminal;
  g.alternatives.push_back(node);
  ++g.rule_begin.back();
  return index;
}

}  // namespace syllables
