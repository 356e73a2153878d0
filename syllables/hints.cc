// SPDX-License-Identifier: MIT
#include "syllables/hints.h"

namespace syllables {

std::vector<std::string> GrammarHints(const std::string& name, const MisnumberedRule& rule) {
  std::vector<std::string> lines;
  if (rule.position == 0) return lines;
  std::string line = "Hinweis: in " + name + " traegt die Regel an Stelle " + std::to_string(rule.position) +
                     " die Nummer " + rule.number;
  // Straight from umsetzen: the start rule, then the first source rule,
  // which is numbered 10 to follow the eight word classes.
  if (rule.position == 2 && rule.number == "10") {
    line += ": die Wortklassen fehlen (grammatik wortklassen), die Silbenzahlen zaehlen falsche Regeln";
  } else {
    line += "; silben zaehlt nach der Stelle, die Silbenzahlen zaehlen falsche Regeln";
  }
  lines.push_back(line);
  return lines;
}

}  // namespace syllables
