// SPDX-License-Identifier: MIT
#include "translator/first_pass.h"

#include <optional>
#include <utility>

#include "translator/condition_check.h"
#include "translator/token_reader.h"

namespace translator {
namespace {

void ReportOverlongToken(const Token& token, common::Writer& console) {
  console.EndLine();
  console.Write("Fehler : ");
  console.EndLine();
  console.Write(token.view());
  console.EndLine();
  console.Write("ist zu lang\x07");
  console.EndLine();
  console.EndLine();
}

void ReportTableFull(const Token& name, common::Writer& console) {
  console.EndLine();
  console.Write("Fehler : mehr als 2000 Regeln; ab Regel ");
  console.Write(name.view());
  console.Write(" wird keine mehr gespeichert");
  console.EndLine();
}

// Reads the tokens after a rule name up to and including the first "#",
// checking each. False when the file ends first.
bool CheckRuleBody(TokenReader& source, common::Writer& console) {
  Token token;
  for (;;) {
    if (!NextToken(source, &token)) return false;
    if (token.length > kLongestFineToken) ReportOverlongToken(token, console);
    if (token.text[0] == '(') CheckCondition(token.view(), console);
    if (token.Is('#')) return true;
  }
}

}  // namespace

void CollectRules(std::optional<common::Reader> file, common::Writer& console, RuleTable& rules) {
  if (!file) {
    console.Write("Diskfehler");
    console.EndLine();
    return;
  }
  TokenReader source = StartTokenReader(std::move(*file));
  ClearRules(rules);
  bool table_full_reported = false;
  Token name;
  // The file may end where a token is needed: after the last "#" with a
  // comment or other separators, or inside a rule. This pass then simply
  // stops; the second pass reports a rule that the end of the file cuts off.
  while (!AtEndOfSource(source) && NextToken(source, &name)) {
    if (!AddRule(rules, name.view()) && !table_full_reported) {
      ReportTableFull(name, console);
      table_full_reported = true;
    }
    if (!CheckRuleBody(source, console)) break;
  }
  source.file.Close();
}

}  // namespace translator
