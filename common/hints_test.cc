// SPDX-License-Identifier: MIT
#include "common/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/memory_filesystem.h"

namespace common {
namespace {

using Lines = std::vector<std::string>;

// The start rule, the eight word classes and one source rule: consistent.
const std::string kStart = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
std::string WordClasses() {
  std::string text;
  for (int k = 2; k <= 9; ++k) text += "   " + std::to_string(k) + " KLASSE HAUS 1 1 0 0 0\r\n#\r\n";
  return text;
}
const std::string kSourceRule = "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n";
// The word classes without the first, SUBSTANTIV_SACHE.
std::string WordClassesFrom3() {
  const std::string all = WordClasses();
  return all.substr(all.find("   3 "));
}

TEST(Hints, RuleNumbersAgainstPositions) {
  struct Case {
    const char* name;
    std::string text;
    int position;  // 0: none misnumbered
    const char* number;
  } cases[] = {
      {"empty", "", 0, ""},
      {"start rule only", kStart, 0, ""},
      {"consistent", kStart + WordClasses() + kSourceRule, 0, ""},
      {"straight from umsetzen", kStart + kSourceRule, 2, "10"},
      {"one word class missing", kStart + WordClassesFrom3() + kSourceRule, 2, "3"},
      {"the last rule misnumbered", kStart + WordClasses() + "  11 X Y 1 1 0 0 0\r\n#\r\n", 10, "11"},
      {"a number with leading zeros or a plus", "0001 SATZ 2 : 0 0 0 |\r\n#\r\n+2 W HAUS 1 1 0 0 0\r\n#\r\n", 0, ""},
      {"a name where the number belongs", "SATZ 2 : 0 0 0 |\r\n#\r\n", 1, "SATZ"},
      // A "#" among the tokens of a word is no rule end: the rule ends at
      // the "#" after them.
      {"a # among the data of a word", "   1 S WORT 1 1 # 0 0\r\n#\r\n   2 T X 1 1 0 0 0\r\n#\r\n", 0, ""},
      {"a # among the data after a colon", "   1 S 2 : 0 0 # |\r\n#\r\n   3 T X 1 1 0 0 0\r\n#\r\n", 2, "3"},
      {"several alternatives", "   1 S 2 : 0 0 0 |\r\n    2 2 : 0 0 0 |\r\n    W 1 1 0 0 0\r\n#\r\n   5 T\r\n", 2, "5"},
      // The start of a longer file: a number cut off at the end is not read.
      {"a number cut off", kStart + "  1", 0, ""},
  };
  for (const Case& c : cases) {
    std::optional<MisnumberedRule> got = FirstMisnumberedRule(c.text);
    if (c.position == 0) {
      EXPECT_FALSE(got) << c.name << ": position " << got->position;
    } else {
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(got->position, c.position) << c.name;
      EXPECT_EQ(got->number, c.number) << c.name;
    }
  }
}

TEST(Hints, LinesOfEachProgram) {
  const std::string utf8_hint = "Hinweis: X.BGR scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437";
  EXPECT_EQ(SourceHints("X.BGR", "_gr\xC3\xBC\xC3\x9F" "e 2 2\r\n"), Lines{utf8_hint});
  EXPECT_EQ(SourceHints("X.BGR", "_gr\x81\xE1" "e 2 2\r\n"), Lines{});

  EXPECT_EQ(GrammarHints("G.GRA", kStart + WordClasses() + kSourceRule), Lines{});
  EXPECT_EQ(GrammarHints("G.GRA", kStart + kSourceRule),
            Lines{"Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 10: die Wortklassen fehlen "
                  "(wortklassen-einfuegen), die Silbenzahlen zaehlen falsche Regeln"});
  EXPECT_EQ(GrammarHints("G.GRA", kStart + WordClassesFrom3() + kSourceRule),
            Lines{"Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 3; silben zaehlt nach der "
                  "Stelle, die Silbenzahlen zaehlen falsche Regeln"});
}

}  // namespace
}  // namespace common
