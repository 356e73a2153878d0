// SPDX-License-Identifier: MIT
#include "translator/condition_check.h"

#include <gtest/gtest.h>

#include <string>

#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;

std::string Variable(std::string_view rest) {
  return "\x07" + Lines({"Fehler Variablenname unbekannt.", rest, ""});
}
std::string Value(std::string_view rest) {
  return "\x07" + Lines({"Fehler Moeglichkeit unbekannt.", rest, ""});
}

struct ConditionCase {
  std::string token;
  std::string messages;
};

TEST(CheckCondition, ReportsUnknownNamesWithTheRest) {
  const ConditionCase cases[] = {
      {"(GENUS-MASKULINUM", ""},
      {"(GENUS-MASKULINUM+FEMININUM,KASUS-NOMINATIV+AKKUSATIV", ""},
      {"(GENUS-MASKULINUM+FEMINUM", Value("FEMINUM")},
      {"(GENUSX-MASKULINUM,KASUS-XYZ", Variable("GENUSX-MASKULINUM,KASUS-XYZ")},
      {"(-MASKULINUM", Variable("-MASKULINUM") + Value("MASKULINUM")},
      {"(GENUS", ""},
      {"(GENUS,KASUS-DATIV", ""},
      {"(GENUS,KASUS-DATIF", Value("DATIF")},
      {"(GENUS-EGAL", ""},
      {"(GENUS-EGALX", ""},
      {"(VORSILBE-EGAL", ""},
      {"(VORSILBE-ANFANG", Value("ANFANG")},
      {"(BESTART-ART", ""},
      {"(AKTBEST-VERGLEICHUNG", ""},
      {"(GENUS-MASKULINUM!X", ""},
      {"(GENUS!MASKULINUM", ""},
      {"(GENUS!XYZ", Value("XYZ")},
      {"(", Variable("")},
      {"(GENUS-MASKULINUM,", Variable("")},
      {"(GENUS-", Value("")},
      {"(GENUS-XY+NEUTRUM", Value("XY+NEUTRUM")},
      {"(GENUS-NEUTRUM+XY,KASUS-Q", Value("XY,KASUS-Q")},
      {"(GENUS-+X", Value("+X") + Value("X")},
      {"(,", Variable(",") + Variable("")},
      {"(TEMPUS-PR\x8E" "TERITUM+KONDITIONL1", ""},
      {"(TEMPUS-KONDITIONAL1", Value("KONDITIONAL1")},
      {"(NOMINALFORM-INFINTIV2", ""},
      {"(NOMINALFORM-INFINITIV2", Value("INFINITIV2")},
      {"(STEIGERUNG-KOMPERATIV", ""},
      {"(ERG\x8E" "NZUNGWORT2-EGAL,SETZEVERB-ERG\x8E" "NZ", ""},
      {"(OBJEKT2-DT\x8E" "TOBJ", ""},
      {"(GENUSGENUSGENUSGENUS", Variable("GENUSGENUSGENUSGENUS")},
      // Names about as long as the longest of the vocabulary.
      {"(AKZEPTABELVERB-JA,AKZEPTABELVERBX-JA", Variable("AKZEPTABELVERBX-JA")},
      {"(AKZEPTABELVERBXY-JA", Variable("AKZEPTABELVERBXY-JA")},
      {"(GENUS-MASKULINUMMASKULINUM,KASUS-X", Value("MASKULINUMMASKULINUM,KASUS-X")},
      {"(NOMINALFORM-IMPERATIVSING+IMPERATIVSINGX", Value("IMPERATIVSINGX")},
      {"(RELSATZ-JA,NEBENSATZ-NEIN,AKZEPTABELVERB-NEIN", Value("NEIN")},
  };
  for (const ConditionCase& c : cases) {
    MemoryConsole console;
    EXPECT_EQ(CheckCondition(c.token, console.report), c.messages.empty()) << c.token;
    EXPECT_EQ(console.Text(), c.messages) << c.token;
  }
}

}  // namespace
}  // namespace translator
