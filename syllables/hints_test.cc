// SPDX-License-Identifier: MIT
#include "syllables/hints.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace syllables {
namespace {

// Feeds MisnumberingHint a table of position and number pairs and checks the finding it gives,
// then the texts formed from that finding: one hint line with the file name put in, and nothing
// for the console.
TEST(MisnumberingHint, NamesTheFirstMisnumberedRule) {
  struct Case {
    MisnumberedRule rule;
    std::optional<Finding> hint;
    /// Its line for the grammar G.GRA.
    std::string line;
  };
  // Position 2 and number "10" must both match for the word-class hint: the last two cases each
  // keep one of them and change the other, and both fall back to the general hint.
  const Case cases[] = {
      {MisnumberedRule{}, std::nullopt, ""},
      {MisnumberedRule{2, "10"}, Finding{FindingKind::kWordClassesMissing, 2, 0, "10"},
       "Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 10: die Wortklassen fehlen "
       "(grammatik wortklassen), die Silbenzahlen zaehlen falsche Regeln"},
      {MisnumberedRule{2, "3"}, Finding{FindingKind::kMisnumberedRule, 2, 0, "3"},
       "Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 3; silben zaehlt nach der "
       "Stelle, die Silbenzahlen zaehlen falsche Regeln"},
      {MisnumberedRule{12, "10"}, Finding{FindingKind::kMisnumberedRule, 12, 0, "10"},
       "Hinweis: in G.GRA traegt die Regel an Stelle 12 die Nummer 10; silben zaehlt nach der "
       "Stelle, die Silbenzahlen zaehlen falsche Regeln"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.number);
    const std::optional<Finding> hint = MisnumberingHint(c.rule);
    EXPECT_EQ(hint, c.hint);
    // Without a finding there is no line to form, and the empty optional must not be dereferenced
    // below.
    if (!hint) continue;
    EXPECT_EQ(HintLines({*hint}, "G.GRA"), std::vector<std::string>{c.line});
    EXPECT_EQ(ConsoleText({*hint}), "") << "a hint goes to standard error, not to the console";
  }
}

}  // namespace
}  // namespace syllables
