// SPDX-License-Identifier: MIT
#include "translator/condition_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;

// Expected console text for one unknown or missing variable name: the bell byte, the message line,
// then the token from the name's place on. No line break comes before the bell, so the messages of
// a token with several faults are expected as plain concatenations.
std::string Variable(std::string_view rest) {
  return "\x07" + Lines({"Fehler Variablenname unbekannt.", rest, ""});
}
// A missing value name has the same shape, with the rest beginning at the character found in its
// place: "(GENUS-+X" gives "+X" and then, for the unknown X, "X".
std::string Value(std::string_view rest) {
  return "\x07" + Lines({"Fehler Moeglichkeit unbekannt.", rest, ""});
}

// Empty `messages` states two things at once: the console stays empty and the check returns true.
struct ConditionCase {
  std::string token;
  std::string messages;
};

TEST(CheckCondition, ReportsUnknownNamesWithTheRest) {
  // The rest runs to the end of the token, so known names behind the fault appear in it, as
  // NEUTRUM in "XY+NEUTRUM". An empty expectation does not mean a well-formed token:
  // "(GENUS-MASKULINUM!X" ends the check without a message. Values are looked up per variable, so
  // NEIN passes for NEBENSATZ and fails for AKZEPTABELVERB. Spellings such as KONDITIONL1 are the
  // vocabulary's own and must match exactly.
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

// Everything a reading hands on, as "NAME@AT" for a name, "FAULT@AT+LENGTH"
// for a fault (its number), and "*" after a fault umsetzen reports.
struct Recorder final : ConditionReader {
  void Name(const ConditionName& name) override {
    // A value is recorded under its variable's name, not its own text: MASKULINUM in
    // "(GENUS-MASKULINUM" becomes "value GENUS@7", which shows the variable it was resolved
    // against.
    parts.push_back((name.value ? "value " : "variable ") + std::string(name.variable.name) + "@" +
                    std::to_string(name.at));
  }
  void Fault(const ConditionFinding& f) override {
    // The number is the enumerator's position in ConditionFault, counted from 0, so reordering
    // that enum changes the expected strings below.
    parts.push_back("fault " + std::to_string(static_cast<int>(f.fault)) + "@" + std::to_string(f.at) + "+" +
                    std::to_string(f.length) + (f.umsetzen_reports ? "*" : ""));
  }
  // Names and faults share one list, so a comparison also checks their order relative to each
  // other.
  std::vector<std::string> parts;
};

TEST(ReadCondition, HandsOnEveryNameAndEveryFaultPastWhereUmsetzenStops) {
  // After the unknown GENUSX, MASKULINUM yields no entry, as there is no variable to look it up
  // in. XYZ at 25 is a fault without "*", because umsetzen's own reading ended at GENUSX.
  const struct {
    std::string token;
    std::vector<std::string> parts;
  } cases[] = {
      {"(GENUS-MASKULINUM+EGAL,KASUS",
       {"variable GENUS@1", "value GENUS@7", "value GENUS@18", "variable KASUS@23"}},
      // umsetzen stops at the unknown variable; the reading goes on.
      {"(GENUSX-MASKULINUM,KASUS-XYZ", {"fault 1@1+6*", "variable KASUS@19", "fault 3@25+3"}},
      // A missing variable: its values are reported by umsetzen alone.
      {"(-MASKULINUM", {"fault 0@1+0*", "fault 4@2+10*"}},
      // umsetzen reads the EGAL at the front of a value and stops.
      {"(GENUS-EGALX,KASUS-Q", {"variable GENUS@1", "fault 3@7+5", "variable KASUS@13", "fault 3@19+1"}},
      {"(GENUS-+X", {"variable GENUS@1", "fault 2@7+0*", "fault 3@8+1*"}},
      {"(GENUS-MASKULINUM!X", {"variable GENUS@1", "value GENUS@7", "fault 6@17+2"}},
      {"(+X", {"fault 0@1+0*", "fault 5@1+2"}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    ReadCondition(c.token, recorder);
    EXPECT_EQ(recorder.parts, c.parts) << c.token;
  }
}

}  // namespace
}  // namespace translator
