// SPDX-License-Identifier: MIT
#include "syllables/hints.h"

namespace syllables {

std::optional<Finding> MisnumberingHint(const MisnumberedRule& rule) {
  if (rule.position == 0) return std::nullopt;
  // Straight from umsetzen: the start rule, then the first source rule,
  // which is numbered 10 to follow the eight word classes.
  const bool straight = rule.position == 2 && rule.number == "10";
  return Finding(straight ? FindingKind::kWordClassesMissing : FindingKind::kMisnumberedRule, rule.position, 0,
                 rule.number);
}

}  // namespace syllables
