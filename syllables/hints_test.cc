// SPDX-License-Identifier: MIT
#include "syllables/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace syllables {
namespace {

using Lines = std::vector<std::string>;

TEST(GrammarHints, NameTheFirstMisnumberedRule) {
  EXPECT_EQ(GrammarHints("G.GRA", MisnumberedRule{}), Lines{});
  EXPECT_EQ(GrammarHints("G.GRA", MisnumberedRule{2, "10"}),
            Lines{"Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 10: die Wortklassen fehlen "
                  "(grammatik wortklassen), die Silbenzahlen zaehlen falsche Regeln"});
  EXPECT_EQ(GrammarHints("G.GRA", MisnumberedRule{2, "3"}),
            Lines{"Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 3; silben zaehlt nach der "
                  "Stelle, die Silbenzahlen zaehlen falsche Regeln"});
  EXPECT_EQ(GrammarHints("G.GRA", MisnumberedRule{12, "10"}),
            Lines{"Hinweis: in G.GRA traegt die Regel an Stelle 12 die Nummer 10; silben zaehlt nach der "
                  "Stelle, die Silbenzahlen zaehlen falsche Regeln"});
}

}  // namespace
}  // namespace syllables
