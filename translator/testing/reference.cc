// SPDX-License-Identifier: MIT
#include "translator/testing/reference.h"

#include <utility>

#include "translator/compiled_grammar.h"
#include "translator/condition_check.h"
#include "translator/first_pass.h"
#include "translator/rule_table.h"
#include "translator/vocabulary.h"

namespace translator::testing {

// Keeps rule names in a plain list and searches it from the front, so that results can be compared
// with those of the rule table. Names are cut to the table's length when stored, but not when
// looked up, so a longer reference matches no rule. Both readings of a source take a name, then
// tokens up to a "#", and test for the end only before a name.
bool ReferenceAddRule(std::vector<std::string>& rule_names, std::string_view name) {
  if (rule_names.size() >= kRuleTableSize) return false;
  rule_names.emplace_back(name.substr(0, kMaxRuleNameLength));
  return true;
}

std::vector<std::string> ReferenceRuleNames(const std::string& source) {
  ReferenceReader reader(source);
  std::vector<std::string> rule_names;
  std::string token;
  while (!reader.AtEnd() && reader.Next(&token)) {
    ReferenceAddRule(rule_names, token);
    // The name itself is not compared with "#": a rule named "#" still runs to the next one.
    do {
      if (!reader.Next(&token)) return rule_names;
    } while (token != "#");
  }
  return rule_names;
}

void ReferenceCollectRules(std::optional<common::Reader> file, common::Writer& console,
                           RuleTable& rules) {
  // Returns before the table is cleared, so its old entries stay.
  if (!file) {
    console.Write("Diskfehler");
    console.EndLine();
    return;
  }
  TokenReader source = StartTokenReader(std::move(*file));
  ClearRules(rules);
  bool table_full_reported = false;
  Token token;
  while (!AtEndOfSource(source) && NextToken(source, &token)) {
    StoreRuleName(token, rules, &table_full_reported, console);
    do {
      if (!NextToken(source, &token)) {
        source.file.Close();
        return;
      }
      // Tokens keep up to 130 characters, so lengths 101 to 130 are reported.
      if (token.length > 100) {
        console.EndLine();
        console.Write("Fehler : ");
        console.EndLine();
        console.Write(token.view());
        console.EndLine();
        console.Write("ist zu lang\x07");
        console.EndLine();
        console.EndLine();
      }
      if (token.text[0] == '(') CheckCondition(token.view(), console);
    } while (!token.Is('#'));
  }
  source.file.Close();
}

int ReferenceRuleNumber(const std::vector<std::string>& rule_names, std::string_view name) {
  for (size_t k = 1; k <= rule_names.size(); ++k)
    if (rule_names[k - 1] == name) return SourceRuleNumber(static_cast<int>(k));
  for (size_t c = 1; c <= kWordClasses.size(); ++c)
    if (kWordClasses[c - 1] == name) return WordClassRuleNumber(static_cast<int>(c));
  return kStartRuleNumber;
}

}  // namespace translator::testing
