// Turning a rule reference of the source into the number of the rule it
// names.
#pragma once

#include <string_view>

#include "common/writer.h"
#include "translator/lexer.h"
#include "translator/rule_table.h"

namespace translator {

/// The number of the rule that `name` refers to: the first source rule of
/// that name (its first 20 characters stored), else the word class of that
/// name, else the start rule's number 1 after the console line
/// "Regel NAME nicht definiert.".
int ResolveRuleNumber(const RuleTable& rules, std::string_view name, common::Writer& console);

/// The answers of ResolveRuleNumber for a rule table that no longer
/// changes, worked out in advance: every name that a reference may resolve
/// by, the source rules and the word classes, in one index, so that a
/// reference costs one look-up.
struct ReferenceResolver {
  explicit ReferenceResolver(const RuleTable& rules);

  /// Each name with the number that a reference to it resolves to.
  NameIndex numbers;
};

/// Writes "Regel NAME nicht definiert." and returns the start rule's number.
int ReportUndefinedRule(std::string_view name, common::Writer& console);

/// ResolveRuleNumber for the `length` characters at `text`, of which at
/// least kRuleKeyReach bytes may be read, as a token's text may.
inline int ResolveRuleNumber(const ReferenceResolver& resolver, const char* text, size_t length,
                             common::Writer& console) {
  static_assert(sizeof(Token::text) >= kRuleKeyReach, "a token's buffer may be read as a key");
  int number = length <= kMaxRuleNameLength
                   ? FindName(resolver.numbers, RuleKeyInBuffer(text, length))
                   : 0;
  if (number == 0) return ReportUndefinedRule(std::string_view(text, length), console);
  return number;
}

}  // namespace translator
