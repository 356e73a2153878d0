// SPDX-License-Identifier: MIT
#include "syllables/hints.h"

#include <string>

#include "translator/compiled_grammar.h"

namespace syllables {

std::optional<Finding> MisnumberingHint(const MisnumberedRule& rule) {
  if (rule.position == 0) return std::nullopt;
  // Straight from umsetzen: the start rule, then the first source rule,
  // numbered to follow the eight word classes.
  const bool straight = rule.position == 2 && rule.number == std::to_string(translator::SourceRuleNumber(1));
  return Finding(straight ? FindingKind::kWordClassesMissing : FindingKind::kMisnumberedRule, rule.position, 0,
                 rule.number);
}

}  // namespace syllables
