#include "translator/rule_reference.h"

#include "translator/compiled_grammar.h"
#include "translator/vocabulary.h"

namespace translator {

int ResolveRuleNumber(const RuleTable& rules, std::string_view name, common::Writer& console) {
  if (int k = FindRule(rules, name); k != 0) return SourceRuleNumber(k);
  if (int c = FindWordClass(name); c != 0) return WordClassRuleNumber(c);
  console.Write("Regel ");
  console.Write(name);
  console.Write(" nicht definiert.");
  console.EndLine();
  return kStartRuleNumber;
}

}  // namespace translator
