// SPDX-License-Identifier: MIT
#include "grammatik/classes_check.h"

#include <gtest/gtest.h>

#include <string>

#include "translator/vocabulary.h"

namespace grammatik {
namespace {

// Eight good word classes: rule 2 with `second` as its alternatives, the
// others with one word each.
std::string Classes(const std::string& second = " TISCH 1 1 0 0 0\r\n") {
  std::string text;
  for (int k = 2; k <= 9; ++k) {
    // Entry 0 of the table belongs to rule 2, hence k - 2. The name starts in column 6, after
    // three blanks, the digit and a blank.
    text += "   " + std::to_string(k) + " " + std::string(translator::kWordClasses[static_cast<size_t>(k - 2)]);
    text += k == 2 ? second : " WORT 1 2 0 0 0\r\n";
    text += "#\r\n";
  }
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(CheckWordClasses, PassesEightGoodRulesAndPlacesTheFirstFault) {
  const std::string good = Classes();
  const struct {
    const char* what;
    std::string text;
    // The messages are compared as bytes of code page 437, where \x94, \xE1 and \x81 are the
    // umlauts and the sharp s.
    std::string fault;  // the start of the message; empty when it passes
    // Line and column count from 1. They stay 0 in the cases that pass, where the loop does not
    // read them.
    uint64_t line = 0;
    uint64_t column = 0;
  } cases[] = {
      {"good", good, ""},
      {"sequences, conditions and copied tokens",
       Classes("    7 ( GENUS-MASKULINUM    9 :X : 0 0 0\r\n|\r\n                    8 : 1 2 0\r\n|\r\n"), ""},
      {"empty", "", "die Datei endet nicht mit einem Zeilenende", 1, 1},
      {"seven rules", good.substr(0, good.find("   9 ")), "die Datei endet vor der Regel 9 (ADVERB)", 15, 1},
      {"a ninth rule", good + "  10 MEHR X 1 1 0 0 0\r\n#\r\n", "nach der Regel 9 steht noch 10", 17, 3},
      {"numbered from 3", Replaced(good, "   2 ", "   3 "), "hier geh\x94rt die Regel 2 (SUBSTANTIV_SACHE) hin, nicht 3", 1, 4},
      {"two classes swapped", Replaced(Replaced(good, "   7 VERB", "   7 ADJEKTIV"), "   8 ADJEKTIV", "   8 VERB"),
       "die Regel 7 hei\xE1t ADJEKTIV, nicht VERB", 11, 6},
      {"a grammar source", "Aussage Wer VERB : 0 |\r\n#\r\n", "hier geh\x94rt die Regel 2", 1, 1},
      {"no alternative", Replaced(good, " TISCH 1 1 0 0 0\r\n", "\r\n"), "die Regel 2 (SUBSTANTIV_SACHE) hat keine Alternative", 2, 1},
      {"no #", good.substr(0, good.size() - 3), "die Datei endet in der Regel 9 (ADVERB): ihr # fehlt", 16, 1},
      {"a count that is no number", Replaced(good, "TISCH 1 1", "TISCH 1 x"), "die gr\x94\xE1te Silbenzahl x ist keine ganze Zahl", 1, 31},
      {"# among a word's data", Replaced(good, "TISCH 1 1 0 0 0", "TISCH 1 1 0 0"), "# unter den f\x81nf Angaben eines Worts der Regel 2", 2, 1},
      {"a reference beyond the classes", Classes("   10 : 0 0 0\r\n|\r\n"), "Verweis 10: eine Wortklasse verweist nur auf", 1, 25},
      {"a reference to SATZ", Classes("    1 : 0 0 0\r\n|\r\n"), "Verweis 1:", 1, 26},
      {"# before the colon", Classes("    3 #\r\n"), "# vor dem : einer Alternative der Regel 2", 1, 28},
      {"# among a sequence's data", Classes("    3 : 0 0 #\r\n"), "# unter den vier Angaben nach dem :", 1, 34},
      {"LF alone", Replaced(good, "#\r\n", "#\n"), "die Zeile endet nur mit LF", 2, 2},
      {"no line end at the end", good.substr(0, good.size() - 2), "die Datei endet nicht mit einem Zeilenende", 16, 2},
      {"a byte 26", Replaced(good, "WORT", "WO\x1aRT"), "das Zeichen 26 (^Z)", 3, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ClassesFault> fault = CheckWordClasses(c.text);
    if (c.fault.empty()) {
      EXPECT_FALSE(fault) << fault->message;
      continue;
    }
    // A missing fault ends the whole test here, since the lines below dereference it.
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->message.starts_with(c.fault)) << fault->message;
    const TextPlace place = PlaceIn(c.text, fault->offset);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.column, c.column);
  }
}

}  // namespace
}  // namespace grammatik
