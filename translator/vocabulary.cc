// SPDX-License-Identifier: MIT
#include "translator/vocabulary.h"

namespace translator {

// Ä is byte 142 in code page 437; the literals are split after each "\x8E" so
// that no following letter is read as part of the escape.
namespace {

// The adverbial kinds of BESTART and AKTBEST. "ART" stands twice; a lookup
// finds the first.
constexpr std::array<std::string_view, kAttributeValueSlots> kAdverbialKinds = {
    "KEINE", "ART", "ZIEL", "HERKUNFT", "ZEIT", "DAUER", "H\x8E" "UFIGKEIT", "ART",
    "MITTEL", "GRUND", "ZWECK", "FOLGE", "BEDINGUNG", "EINR\x8E" "UMUNG", "VERGLEICHUNG"};

// The object kinds of OBJEKT1 and OBJEKT2.
constexpr std::array<std::string_view, kAttributeValueSlots> kObjectKinds = {
    "AKKOBJ", "DATOBJ", "AT\x8E" "TOBJ", "DT\x8E" "TOBJ", "AORTOBJ",
    "DORTOBJ", "DPERSOBJ", "ASACHOBJ", "DSACHOBJ"};

}  // namespace

// The spellings are those the grammars in use rely on, "KONDITIONL1",
// "INFINTIV2" and "KOMPERATIV" among them.
const std::array<AttributeVariable, kAttributeVariableCount> kAttributeTable = {{
    {"GENUS", 3, {"MASKULINUM", "FEMININUM", "NEUTRUM"}},
    {"KASUS", 4, {"NOMINATIV", "GENITIV", "DATIV", "AKKUSATIV"}},
    {"NUMERUS", 2, {"SINGULAR", "PLURAL"}},
    {"PERSON", 4, {"ERSTE", "ZWEITE", "DRITTE", "NOMINAL"}},
    {"TEMPUS", 8,
     {"PLUSQUAM", "PR\x8E" "TERITUM", "PERFEKT", "PR\x8E" "SENS", "FUTUR1", "FUTUR2",
      "KONDITIONL1", "KONDITIONAL2"}},
    {"LANGFORM", 2, {"JA", "NEIN"}},
    {"SUBSTGRUPPE", 6,
     {"SACHE", "PERSON", "T\x8E" "TIGKEIT", "ORT", "EIGENNAME", "ANDERES"}},
    {"ADJARTIKEL", 3, {"MITBEST", "MITUNBEST", "OHNE"}},
    {"ADJGRUPPE", 2, {"EIGENSCHAFT", "BEZIEHUNG"}},
    {"STEIGERUNG", 3, {"POSITIV", "KOMPERATIV", "SUPERLATIV"}},
    {"VERBGRUPPE", 3, {"NORMAL", "BEWEGUNG", "GLAUBWISS"}},
    {"ERG\x8E" "NZUNGART", 0, {}},
    {"ERG\x8E" "NZUNGART2", 0, {}},
    {"ERG\x8E" "NZUNGWORT", 0, {}},
    {"ERG\x8E" "NZUNGWORT2", 0, {}},
    {"REFLEXIV", 2, {"JA", "NEIN"}},
    {"REZIPROK", 2, {"JA", "NEIN"}},
    {"AKTPASS", 2, {"AKTIV", "PASSIV"}},
    {"MODUS", 2, {"INDIKATIV", "KONJUNKTIV"}},
    {"NOMINALFORM", 6,
     {"INFINITIV1", "INFINTIV2", "PARTIZIP1", "PARTIZIP2", "IMPERATIVSING", "IMPERATIVPLUR"}},
    {"SATZANFANG", 2, {"JA", "NEIN"}},
    {"POSSGENUS", 3, {"POSSMASK", "POSSFEM", "POSSNEUTR"}},
    {"POSSNUM", 2, {"POSSING", "POSSPLUR"}},
    {"ZUSTANDSV", 2, {"JA", "NEIN"}},
    {"VORSILBE", 0, {}},
    {"SETZEVERB", 2, {"ALLE", "ERG\x8E" "NZ"}},
    {"OBJEKT1", 9, kObjectKinds},
    {"OBJEKT2", 9, kObjectKinds},
    {"BESTART", 15, kAdverbialKinds},
    {"AKTBEST", 15, kAdverbialKinds},
    {"KONABS", 2, {"KONKRETUM", "ABSTRAKTUM"}},
    {"AKZEPTABELVERB", 1, {"JA"}},
    {"BESTIMMUNG", 2, {"JA", "NEIN"}},
    {"NEBENSATZ", 2, {"JA", "NEIN"}},
    {"TIEFER", 0, {}},
    {"ADJGRUNDFORM", 2, {"JA", "NEIN"}},
    {"VERBFLAGS", 0, {}},
    {"VORSZUSAMMEN", 0, {}},
    {"RELSATZ", 2, {"JA", "NEIN"}},
}};

}  // namespace translator
