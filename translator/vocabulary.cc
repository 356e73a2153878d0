#include "translator/vocabulary.h"

namespace translator {

// Ä is byte 142 in code page 437; the literals are split after each "\x8E" so
// that no following letter is read as part of the escape.
const std::array<std::string_view, kWordClassSlots> kWordClassTable = {
    "SUBSTANTIV_SACHE",
    "SUBSTANTIV_PERSON",
    "SUBSTANTIV_T\x8E" "TIGKEIT",
    "SUBSTANTIV_ORT",
    "SUBSTANTIV_EIGENNAME",
    "VERB",
    "ADJEKTIV",
    "ADVERB",
    "",
};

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

int FindWordClass(std::string_view name) {
  for (size_t c = 0; c < kWordClassSlots; ++c) {
    // The empty ninth slot matches nothing, not even an empty name.
    if (!kWordClassTable[c].empty() && kWordClassTable[c] == name) return static_cast<int>(c) + 1;
  }
  return 0;
}

namespace {

bool IsStopChar(char c) { return c == '!' || c == '+' || c == ',' || c == '-'; }

// The name at the front of `rest`: its first character, whatever it is, and
// everything up to the next stop character. The rest keeps it.
std::string_view TakeName(std::string_view rest) {
  if (rest.empty()) return rest;
  size_t end = 1;
  while (end < rest.size() && !IsStopChar(rest[end])) ++end;
  return rest.substr(0, end);
}

// An index over the variable names (which are all different), so that a
// condition costs one comparison per variable part instead of a walk
// through the table.
constexpr size_t kVariableSlots = 128;

size_t VariableSlot(std::string_view name) {
  unsigned char first = static_cast<unsigned char>(name.front());
  unsigned char last = static_cast<unsigned char>(name.back());
  return (name.size() * 37 + first * 7 + last * 3) & (kVariableSlots - 1);
}

struct VariableIndex {
  /// 0 for a free slot, else the variable's number v (1..39).
  std::array<unsigned char, kVariableSlots> slots{};
};

VariableIndex MakeVariableIndex() {
  VariableIndex index;
  for (size_t v = 0; v < kAttributeVariableCount; ++v) {
    size_t slot = VariableSlot(kAttributeTable[v].name);
    while (index.slots[slot] != 0) slot = (slot + 1) & (kVariableSlots - 1);
    index.slots[slot] = static_cast<unsigned char>(v + 1);
  }
  return index;
}

const VariableIndex kVariableIndex = MakeVariableIndex();

// The variable called `name`, or null.
const AttributeVariable* FindVariable(std::string_view name) {
  if (name.empty()) return nullptr;
  for (size_t slot = VariableSlot(name); kVariableIndex.slots[slot] != 0;
       slot = (slot + 1) & (kVariableSlots - 1)) {
    const AttributeVariable& v = kAttributeTable[kVariableIndex.slots[slot] - 1];
    if (v.name == name) return &v;
  }
  return nullptr;
}

bool IsValueOf(const AttributeVariable* variable, std::string_view name) {
  if (variable == nullptr) return false;
  for (size_t i = 0; i < variable->value_count; ++i) {
    std::string_view value = variable->values[i];
    if (value.size() == name.size() && value[0] == name[0] && value == name) return true;
  }
  return false;
}

void Report(common::Writer& console, std::string_view what, std::string_view rest) {
  console.Put('\x07');
  console.Write(what);
  console.EndLine();
  console.Write(rest);
  console.EndLine();
  console.EndLine();
}

constexpr std::string_view kUnknownVariable = "Fehler Variablenname unbekannt.";
constexpr std::string_view kUnknownValue = "Fehler Moeglichkeit unbekannt.";
constexpr std::string_view kAnyValue = "EGAL";

}  // namespace

void CheckCondition(std::string_view token, common::Writer& console) {
  std::string_view rest = token.substr(1);
  for (;;) {
    std::string_view name = TakeName(rest);
    const AttributeVariable* variable = FindVariable(name);
    if (variable != nullptr) {
      rest.remove_prefix(name.size());
    } else {
      // The rest keeps the unknown name, and the variable has no values.
      Report(console, kUnknownVariable, rest);
    }
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '!')) {
      do {
        rest.remove_prefix(1);
        std::string_view value = TakeName(rest);
        bool known = IsValueOf(variable, value);
        if (rest.starts_with(kAnyValue)) {
          rest.remove_prefix(kAnyValue.size());
        } else if (known) {
          rest.remove_prefix(value.size());
        } else {
          Report(console, kUnknownValue, rest);
        }
      } while (!rest.empty() && rest[0] == '+');
    }
    if (rest.empty() || rest[0] != ',') return;
    rest.remove_prefix(1);
  }
}

}  // namespace translator
