// Turning a rule reference of the source into the number of the rule it
// names.
#pragma once

#include <string_view>

#include "common/writer.h"
#include "translator/rule_table.h"

namespace translator {

/// The number of the rule that `name` refers to: the first source rule of
/// that name (its first 20 characters stored), else the word class of that
/// name, else the start rule's number 1 after the console line
/// "Regel NAME nicht definiert.".
int ResolveRuleNumber(const RuleTable& rules, std::string_view name, common::Writer& console);

}  // namespace translator
