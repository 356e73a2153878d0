#include "translator/rule_reference.h"

#include "translator/compiled_grammar.h"
#include "translator/vocabulary.h"

namespace translator {

int ReportUndefinedRule(std::string_view name, common::Writer& console) {
  console.Write("Regel ");
  console.Write(name);
  console.Write(" nicht definiert.");
  console.EndLine();
  return kStartRuleNumber;
}

int ResolveRuleNumber(const RuleTable& rules, std::string_view name, common::Writer& console) {
  if (int k = FindRule(rules, name); k != 0) return SourceRuleNumber(k);
  if (int c = FindWordClass(name); c != 0) return WordClassRuleNumber(c);
  return ReportUndefinedRule(name, console);
}

ReferenceResolver::ReferenceResolver(const RuleTable& rules) {
  static_assert(NameIndex::kCapacity >= kRuleTableSize + kWordClassSlots);
  // The source rules first, the first of each name, so that a word class of
  // the same name is hidden.
  const NameIndex& names = rules.index;
  for (size_t e = 1; e <= names.count; ++e)
    AddName(numbers, names.keys[e], SourceRuleNumber(names.numbers[e]));
  for (size_t c = 1; c <= kWordClassSlots; ++c) {
    std::string_view name = kWordClassTable[c - 1];
    // The empty ninth slot matches nothing, not even an empty name.
    if (!name.empty()) AddName(numbers, RuleKeyOf(name), WordClassRuleNumber(static_cast<int>(c)));
  }
}

}  // namespace translator
