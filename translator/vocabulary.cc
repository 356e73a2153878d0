#include "translator/vocabulary.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "translator/token_bytes.h"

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

// The names of the condition vocabulary have at most this many characters.
constexpr size_t kLongestName = 15;

// A name of at most 15 characters as two words: its bytes, zero-padded, with
// its length in the sixteenth byte, so that names are compared in two steps.
struct NameKey {
  uint64_t head = 0;
  uint64_t tail = 0;

  bool operator==(const NameKey&) const = default;
};

// The key of the `length` (at most 15) bytes at `text`, which may be read
// for 16 bytes.
NameKey NameKeyAt(const char* text, size_t length) {
  uint64_t head, tail;
  std::memcpy(&head, text, 8);
  std::memcpy(&tail, text + 8, 8);
  // The length in the sixteenth byte, which no name reaches.
  std::array<unsigned char, 8> last{};
  last[7] = static_cast<unsigned char>(length);
  NameKey key;
  key.head = head & kLeadingBytes[length < 8 ? length : 8];
  key.tail = (tail & kLeadingBytes[length <= 8 ? 0 : length - 8]) | std::bit_cast<uint64_t>(last);
  return key;
}

NameKey NameKeyOf(std::string_view name) {
  char padded[16] = {};
  std::memcpy(padded, name.data(), name.size());
  return NameKeyAt(padded, name.size());
}

uint64_t Mix(uint64_t a, uint64_t b, uint64_t c) {
  return (a * 0x9E3779B97F4A7C15ull + b * 0xC4CEB9FE1A85EC53ull + c) * 0xFF51AFD7ED558CCDull;
}

// Open-addressing indexes over the variable names (which are all different)
// and over the pairs of a variable and one of its values, so that each part
// of a condition costs one look-up instead of a walk through the table.
constexpr size_t kVariableBits = 7;
constexpr size_t kValueBits = 9;

struct ConditionIndex {
  /// 0 for a free slot, else the variable's number v (1..39).
  std::array<unsigned char, size_t{1} << kVariableBits> variables{};
  std::array<NameKey, kAttributeVariableCount + 1> variable_keys{};
  /// 0 for a free slot, else the variable's number v, with the value's key.
  std::array<unsigned char, size_t{1} << kValueBits> value_variables{};
  std::array<NameKey, size_t{1} << kValueBits> value_keys{};
};

size_t VariableSlot(const NameKey& key) {
  return static_cast<size_t>(Mix(key.head, key.tail, 0) >> (64 - kVariableBits));
}

size_t ValueSlot(size_t v, const NameKey& key) {
  return static_cast<size_t>(Mix(key.head, key.tail, v) >> (64 - kValueBits));
}

ConditionIndex MakeConditionIndex() {
  ConditionIndex index;
  for (size_t v = 1; v <= kAttributeVariableCount; ++v) {
    const AttributeVariable& variable = kAttributeTable[v - 1];
    NameKey key = NameKeyOf(variable.name);
    index.variable_keys[v] = key;
    size_t slot = VariableSlot(key);
    while (index.variables[slot] != 0) slot = (slot + 1) & (index.variables.size() - 1);
    index.variables[slot] = static_cast<unsigned char>(v);
    for (size_t i = 0; i < variable.value_count; ++i) {
      NameKey value = NameKeyOf(variable.values[i]);
      size_t at = ValueSlot(v, value);
      // A value named twice ("ART") is stored once.
      while (index.value_variables[at] != 0 &&
             !(index.value_variables[at] == v && index.value_keys[at] == value))
        at = (at + 1) & (index.value_variables.size() - 1);
      index.value_variables[at] = static_cast<unsigned char>(v);
      index.value_keys[at] = value;
    }
  }
  return index;
}

const ConditionIndex kConditionIndex = MakeConditionIndex();

// The number v of the variable of that name, 0 for none.
size_t FindVariable(const NameKey& key) {
  for (size_t slot = VariableSlot(key); kConditionIndex.variables[slot] != 0;
       slot = (slot + 1) & (kConditionIndex.variables.size() - 1)) {
    size_t v = kConditionIndex.variables[slot];
    if (kConditionIndex.variable_keys[v] == key) return v;
  }
  return 0;
}

// True when variable v (1..39; 0 for an unknown one) has a value of that
// name.
bool IsValueOf(size_t v, const NameKey& key) {
  if (v == 0) return false;
  for (size_t slot = ValueSlot(v, key); kConditionIndex.value_variables[slot] != 0;
       slot = (slot + 1) & (kConditionIndex.value_variables.size() - 1)) {
    if (kConditionIndex.value_variables[slot] == v && kConditionIndex.value_keys[slot] == key)
      return true;
  }
  return false;
}

// The bytes of a condition token with 16 zeros behind them, so that a name
// is read as whole words.
class PaddedText {
 public:
  explicit PaddedText(std::string_view text) : size_(text.size()) {
    if (size_ <= kMaxTokenLength) {
      std::memcpy(small_, text.data(), size_);
      std::memset(small_ + size_, 0, 16);
      data_ = small_;
    } else {
      large_.assign(text);
      large_.append(16, '\0');
      data_ = large_.data();
    }
  }

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  char small_[kMaxTokenLength + 16];
  std::string large_;
  const char* data_;
};

// For each of the eight bytes of `word`, the top bit set where the byte is
// `c`, for the lowest such byte at least (above it a bit may be set
// wrongly).
uint64_t BytesEqual(uint64_t word, unsigned char c) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & (kOnes << 7);
}

uint64_t StopBytes(uint64_t word) {
  return BytesEqual(word, '!') | BytesEqual(word, '+') | BytesEqual(word, ',') |
         BytesEqual(word, '-');
}

// The length of the name at `at`: its first character, whatever it is, and
// everything up to the next stop character ("!", "+", ",", "-") or the end;
// names of more than 15 characters, which match nothing, count as 16.
size_t NameLength(const PaddedText& text, size_t at) {
  if (at >= text.size()) return 0;
  uint64_t low, high;
  std::memcpy(&low, text.data() + at + 1, 8);
  std::memcpy(&high, text.data() + at + 9, 8);
  uint64_t stops = StopBytes(low);
  size_t length = stops != 0 ? 1 + static_cast<size_t>(std::countr_zero(stops)) / 8
                             : (stops = StopBytes(high)) != 0
                                   ? 9 + static_cast<size_t>(std::countr_zero(stops)) / 8
                                   : kLongestName + 1;
  size_t rest = text.size() - at;
  return length < rest ? length : rest;
}

NameKey KeyOfName(const PaddedText& text, size_t at, size_t length) {
  if (length == 0 || length > kLongestName) return NameKey{0, ~uint64_t{0}};
  return NameKeyAt(text.data() + at, length);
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

// The check; true when it wrote a message.
bool CheckConditionReporting(std::string_view token, common::Writer& console) {
  bool reported = false;
  auto report = [&](std::string_view what, size_t at) {
    Report(console, what, token.substr(at));
    reported = true;
  };
  const PaddedText text(token);
  const char* t = text.data();
  const size_t size = text.size();
  // What is left to read begins at `at`, after the "(".
  size_t at = 1;
  for (;;) {
    size_t name_length = NameLength(text, at);
    size_t v = FindVariable(KeyOfName(text, at, name_length));
    if (v != 0) {
      at += name_length;
    } else {
      // The rest keeps the unknown name, and the variable has no values.
      report(kUnknownVariable, at);
    }
    if (at < size && (t[at] == '-' || t[at] == '!')) {
      do {
        ++at;
        size_t value_length = NameLength(text, at);
        bool known = IsValueOf(v, KeyOfName(text, at, value_length));
        if (size - at >= kAnyValue.size() && std::memcmp(t + at, kAnyValue.data(), 4) == 0) {
          at += kAnyValue.size();
        } else if (known) {
          at += value_length;
        } else {
          report(kUnknownValue, at);
        }
      } while (at < size && t[at] == '+');
    }
    if (at >= size || t[at] != ',') return reported;
    ++at;
  }
}

// Where a token's text may stand in CheckedConditions: a hash of its length,
// its first sixteen and its last eight characters.
size_t CheckedConditionSlot(const Token& token) {
  const size_t n = token.length;
  uint64_t first, second, last = 0;
  std::memcpy(&first, token.text, 8);
  std::memcpy(&second, token.text + 8, 8);
  first &= kLeadingBytes[n < 8 ? n : 8];
  second &= kLeadingBytes[n <= 8 ? 0 : n < 16 ? n - 8 : 8];
  if (n >= 8) std::memcpy(&last, token.text + n - 8, 8);
  uint64_t h = (first * 0x9E3779B97F4A7C15ull + second * 0xC4CEB9FE1A85EC53ull +
                last * 0xFF51AFD7ED558CCDull + n) * 0x9E3779B97F4A7C15ull;
  static_assert((CheckedConditions::kEntries & (CheckedConditions::kEntries - 1)) == 0);
  return static_cast<size_t>(h >> 40) & (CheckedConditions::kEntries - 1);
}

}  // namespace

void CheckCondition(std::string_view token, common::Writer& console) {
  CheckConditionReporting(token, console);
}

void CheckCondition(CheckedConditions& checked, const Token& token, common::Writer& console) {
  static_assert(sizeof token.text >= 16, "a token's buffer is read in words");
  // The two entries of a pair: a slot and its neighbour.
  size_t slot = CheckedConditionSlot(token);
  CheckedConditions::Entry* pair[2] = {&checked.entries[slot], &checked.entries[slot ^ 1]};
  for (CheckedConditions::Entry* entry : pair) {
    if (entry->length == token.length && std::memcmp(entry->text, token.text, token.length) == 0)
      return;
  }
  if (CheckConditionReporting(token.view(), console)) return;
  // The newer of the two moves to the second entry, the new token takes the
  // first.
  *pair[1] = *pair[0];
  pair[0]->length = token.length;
  std::memcpy(pair[0]->text, token.text, token.length);
}

}  // namespace translator
