#include "translator/vocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "translator/test_text.h"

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
    CheckCondition(c.token, console.writer);
    EXPECT_EQ(console.Text(), c.messages) << c.token;
  }
  // Remembering the tokens that drew no message changes no message, for a
  // token met again either, whatever tokens share an entry.
  auto checked = std::make_unique<CheckedConditions>();
  for (int round = 0; round < 2; ++round) {
    for (const ConditionCase& c : cases) {
      Token token;
      std::memset(token.text, '+', sizeof token.text);
      std::memcpy(token.text, c.token.data(), c.token.size());
      token.length = c.token.size();
      MemoryConsole console;
      CheckCondition(*checked, token, console.writer);
      EXPECT_EQ(console.Text(), c.messages) << c.token << " round " << round;
    }
  }
}

TEST(Vocabulary, TablesHoldTheSpellingsInUse) {
  EXPECT_EQ(kWordClassTable[2], "SUBSTANTIV_T\x8E" "TIGKEIT");
  EXPECT_EQ(kWordClassTable[8], "");
  int longest = 0;
  for (const AttributeVariable& v : kAttributeTable) {
    longest = std::max(longest, static_cast<int>(v.name.size()));
    for (size_t i = 0; i < kAttributeValueSlots; ++i) {
      EXPECT_EQ(v.values[i].empty(), i >= v.value_count) << v.name << " " << i;
      longest = std::max(longest, static_cast<int>(v.values[i].size()));
    }
  }
  EXPECT_LE(longest, 15);
  EXPECT_EQ(kAttributeTable[11].name, "ERG\x8E" "NZUNGART");
  EXPECT_EQ(kAttributeTable[28].name, "BESTART");
  EXPECT_EQ(kAttributeTable[28].values[1], "ART");
  EXPECT_EQ(kAttributeTable[28].values[7], "ART");
  EXPECT_EQ(kAttributeTable[38].name, "RELSATZ");
}

TEST(Vocabulary, FindWordClassNumbersTheClassesInOrder) {
  EXPECT_EQ(FindWordClass("SUBSTANTIV_SACHE"), 1);
  EXPECT_EQ(FindWordClass("SUBSTANTIV_T\x8E" "TIGKEIT"), 3);
  EXPECT_EQ(FindWordClass("VERB"), 6);
  EXPECT_EQ(FindWordClass("ADVERB"), 8);
  EXPECT_EQ(FindWordClass("ADVERBIAL"), 0);
  EXPECT_EQ(FindWordClass(""), 0);
}

}  // namespace
}  // namespace translator
