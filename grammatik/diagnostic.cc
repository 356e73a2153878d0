// SPDX-License-Identifier: MIT
#include "grammatik/diagnostic.h"

#include <utility>

namespace grammatik {
namespace {

using common::DiagnosticKind;
using common::KindNumber;

// Holds the fixed table of everything the grammar check can report, and builds diagnostics from
// its rows. A caller names a Kind; Make looks up the row, points the diagnostic at it and adds the
// place and the arguments for the text, and AddNote attaches further rows to the same diagnostic.
// The table is constant data shared by all these functions, and its order is part of the contract,
// since a kind's number is used directly as its index. Compile-time checks guard that order, the
// formats and ids, and the split between notes and categorised kinds. Categories are stored as
// text and turned back into the enum by search.
constexpr Severity kError = Severity::kError;
constexpr Severity kWarning = Severity::kWarning;
constexpr Severity kNote = Severity::kNote;

// A row stores its category as text, while the rest of the code works with the Category enum; this
// is the way from enum to text, and CategoryOf goes back. It has to be constexpr because the table
// below is a constant. In that table some literals are split after a hex escape, as in "n\x84"
// "chsten": the escape takes every hex digit that follows, so an unsplit "\x84c" would be read as
// one larger number instead of the umlaut and a letter.
constexpr std::string_view Cat(Category category) { return CategoryName(category); }

// The texts are in code page 437. A note has no category: it goes with its
// diagnostic.
constexpr std::array<DiagnosticKind, static_cast<size_t>(Kind::kCount)> kKinds{{
    {KindNumber(Kind::kOverlongToken), "zu-langes-wort", Cat(Category::kZuLang), kError,
     "das Wort ist l\x84nger als 100 Zeichen; umsetzen meldet es und beh\x84lt seine ersten 130"},
    {KindNumber(Kind::kUnknownVariable), "unbekannte-variable", Cat(Category::kBedingung), kError,
     "Variable %1 gibt es nicht%{; %1 ist ein Wert von %2%}%{; meinten Sie %3?%}"},
    {KindNumber(Kind::kNoNamedValues), "keine-benannten-werte", Cat(Category::kBedingung), kError,
     "%1 hat keine benannten Werte; erlaubt ist nur EGAL"},
    {KindNumber(Kind::kUnknownValue), "unbekannter-wert", Cat(Category::kBedingung), kError,
     "Wert %1 gibt es nicht f\x81r %2%{; %1 ist ein Wert von %3%}%{; meinten Sie %4?%}"},
    {KindNumber(Kind::kMissingVariable), "fehlende-variable", Cat(Category::kBedingung), kError,
     "hier fehlt ein Variablenname"},
    {KindNumber(Kind::kMissingValue), "fehlender-wert", Cat(Category::kBedingung), kError, "hier fehlt ein Wert"},
    {KindNumber(Kind::kUnexpectedAfterVariable), "unerwartet-nach-variable", Cat(Category::kBedingung), kError,
     "unerwartetes %1 in der Bedingung: erwartet wird -, ! oder , oder ihr Ende; umsetzen liest sie ab hier "
     "nicht mehr"},
    {KindNumber(Kind::kUnexpectedAfterValue), "unerwartet-nach-wert", Cat(Category::kBedingung), kError,
     "unerwartetes %1 in der Bedingung: erwartet wird + oder , oder ihr Ende; umsetzen liest sie ab hier nicht "
     "mehr"},
    {KindNumber(Kind::kUndefinedRule), "undefinierte-regel", Cat(Category::kUndefiniert), kError,
     "Regel %1 ist nicht definiert%{; meinten Sie %2?%}"},
    {KindNumber(Kind::kOverlongReference), "zu-langer-verweis", Cat(Category::kUndefiniert), kError,
     "Verweis %1 ist l\x84nger als 20 Zeichen und wird nie gefunden: umsetzen vergleicht nur die ersten 20 "
     "Zeichen der Regelnamen%{; meinten Sie %2?%}"},
    {KindNumber(Kind::kNoAlternative), "regel-ohne-alternative", Cat(Category::kRaute), kError,
     "Regel %1 hat keine Alternative: umsetzen liest das # als Verweis und die Regel l\x84uft bis zum "
     "n\x84" "chsten # weiter, das einem Abschluss folgt"},
    {KindNumber(Kind::kSharpInAlternative), "raute-in-alternative", Cat(Category::kRaute), kError,
     "# vor dem Abschluss der Alternative: eine Alternative endet mit einem Wort und seinen f\x81nf Angaben "
     "oder mit : und zwei Angaben; umsetzen liest das # als Verweis"},
    {KindNumber(Kind::kSharpInData), "raute-unter-angaben", Cat(Category::kRaute), kError,
     "# unter den Angaben: umsetzen liest es hier als Angabe, aber seine erste Lesung beendet die Regel hier, "
     "und von da an z\x84hlen die beiden die Regeln verschieden"},
    {KindNumber(Kind::kCutOffRule), "dateiende-in-regel", Cat(Category::kEnde), kError,
     "die Datei endet mitten in Regel %1: ihr # fehlt"},
    {KindNumber(Kind::kTextAfterEnd), "text-nach-ende", Cat(Category::kEnde), kError,
     "nach dem letzten # steht noch %1: umsetzen liest es als Regel ohne Alternative und meldet das Dateiende"},
    {KindNumber(Kind::kSeparatorsAfterEnd), "zeichen-nach-ende", Cat(Category::kEnde), kWarning,
     "nach dem letzten # stehen nur Leerzeichen und Zeilenenden; Kommentare und andere Zeichen dort sind nicht "
     "vorgesehen"},
    {KindNumber(Kind::kNoRule), "keine-regel", Cat(Category::kEnde), kError,
     "die Quelle hat keine Regel: umsetzen schreibt nur die Startregel SATZ, und ihr Verweis auf die erste "
     "Regel f\x81hrt ins Leere"},
    {KindNumber(Kind::kUnclosedComment), "offener-kommentar", Cat(Category::kKommentar), kError,
     "der Kommentar wird nie geschlossen: alles bis zum Dateiende fehlt der Grammatik"},
    {KindNumber(Kind::kDuplicateRule), "doppelte-regel", Cat(Category::kDoppelt), kError,
     "Regel %1 ist schon definiert; jeder Verweis f\x81hrt zur ersten"},
    {KindNumber(Kind::kDuplicatePrefix), "gleicher-anfang", Cat(Category::kDoppelt), kError,
     "Regel %1 gleicht in den ersten 20 Zeichen einer fr\x81heren Regel; umsetzen unterscheidet Regelnamen nur "
     "an ihren ersten 20 Zeichen, und jeder Verweis f\x81hrt zur ersten"},
    {KindNumber(Kind::kHidesWordClass), "verdeckte-wortklasse", Cat(Category::kWortklasse), kWarning,
     "Regel %1 verdeckt die Wortklasse %2: jeder Verweis auf %2 f\x81hrt zu dieser Regel"},
    {KindNumber(Kind::kItemsBeforeWord), "elemente-vor-wort", Cat(Category::kSilben), kError,
     "vor dem Wort stehen Elemente: silben liest eine solche Alternative falsch; ein Wort steht allein in seiner "
     "Alternative"},
    {KindNumber(Kind::kEmptyWord), "leeres-wort", Cat(Category::kSilben), kError,
     "leeres Wort: umsetzen schreibt nur seine Angaben, und silben liest die erste als Verweis"},
    {KindNumber(Kind::kWordBeginsWithDigit), "wort-mit-ziffer", Cat(Category::kSilben), kError,
     "das Wort beginnt mit einer Ziffer: silben liest die Alternative als Folge von Verweisen"},
    {KindNumber(Kind::kConditionFirst), "bedingung-zuerst", Cat(Category::kSilben), kError,
     "die Alternative beginnt mit einer Bedingung: silben liest sie als Wort; zuerst ein Verweis, dann die "
     "Bedingung"},
    {KindNumber(Kind::kCopiedFirst), "kopie-zuerst", Cat(Category::kSilben), kError,
     "die Alternative beginnt mit %1: silben liest sie als Wort"},
    {KindNumber(Kind::kColonAfterWord), "doppelpunkt-nach-wort", Cat(Category::kSilben), kError,
     ": nach einem Wort: umsetzen schreibt den Abschluss in eigene Zeilen, die silben nicht lesen kann"},
    {KindNumber(Kind::kLeastNotANumber), "kleinste-keine-zahl", Cat(Category::kSilbenzahl), kError,
     "die kleinste Silbenzahl %1 ist keine ganze Zahl; silben liest sie als 0"},
    {KindNumber(Kind::kGreatestNotANumber), "groesste-keine-zahl", Cat(Category::kSilbenzahl), kError,
     "die gr\x94\xE1te Silbenzahl %1 ist keine ganze Zahl; silben liest sie als 0"},
    {KindNumber(Kind::kGreatestBelowLeast), "groesste-unter-kleinster", Cat(Category::kSilbenzahl), kError,
     "die gr\x94\xE1te Silbenzahl %1 ist kleiner als die kleinste %2%{: silben liest %1 als %3%}%{: silben "
     "liest %2 als %4%}"},
    {KindNumber(Kind::kMoreRulesThanUmsetzen), "mehr-regeln-als-umsetzen", Cat(Category::kRegelzahl), kError,
     "mehr als 2000 Regeln: umsetzen speichert ab hier keinen Namen mehr, und jeder Verweis auf diese Regeln "
     "wird zu Regel 1 (SATZ)"},
    {KindNumber(Kind::kMoreRulesThanSilben), "mehr-regeln-als-silben", Cat(Category::kRegelzahl), kError,
     "mehr als 991 Regeln: silben fasst 1000 Regeln, SATZ und die acht Wortklassen eingerechnet"},
    {KindNumber(Kind::kUnreachable), "unerreichbare-regel", Cat(Category::kUnerreichbar), kWarning,
     "Regel %1 wird nie erreicht: keine Alternative f\x81hrt von der ersten Regel zu ihr"},
    {KindNumber(Kind::kRecursion), "rekursive-regel", Cat(Category::kRekursion), kWarning,
     "Regel %1 erreicht sich selbst (%2): silben gibt ihr und jeder Regel, die zu ihr f\x81hrt, die gr\x94\xE1te "
     "Silbenzahl 1000"},
    {KindNumber(Kind::kUtf8Source), "utf8-quelle", Cat(Category::kUtf8), kError,
     "die Quelle ist in UTF-8 gespeichert; umsetzen liest Codepage 437 und trennt die W\x94rter an jedem "
     "Umlaut"},
    {KindNumber(Kind::kLetterOutsideTokens), "kein-wortzeichen", Cat(Category::kZeichen), kWarning,
     "das Zeichen %1 ist kein Wortzeichen: umsetzen beendet das Wort %2 vor ihm und liest den Rest als neues "
     "Wort"},
    {KindNumber(Kind::kDataIsName), "angabe-ist-name", Cat(Category::kAbschluss), kWarning,
     "die Angabe %1 ist der Name %2: fehlt vor ihr eine Angabe? umsetzen liest %1 hier als Angabe, nicht als "
     "Verweis"},
    {KindNumber(Kind::kTooFewWordData), "zu-wenige-angaben", Cat(Category::kAbschluss), kError,
     "erwartet wird eine Angabe, nicht das Wort %1: das Wort %2 hat nur %3 Angaben, ein Wort hat f\x81nf (etwa "
     "_Haus 1 1 0 0 0)"},
    {KindNumber(Kind::kTooFewColonData), "zu-wenige-angaben-nach-doppelpunkt", Cat(Category::kAbschluss), kError,
     "erwartet wird eine Angabe, nicht das Wort %1: nach : stehen zwei Angaben (etwa : 0 |)"},
    {KindNumber(Kind::kTooManyWordData), "zu-viele-angaben", Cat(Category::kAbschluss), kError,
     "erwartet wird # oder eine neue Alternative, nicht %1: das Wort %2 hat mehr als f\x81nf Angaben, und umsetzen "
     "liest %1 als Verweis"},
    {KindNumber(Kind::kMissingSharp), "fehlende-raute", Cat(Category::kRaute), kError,
     "erwartet wird # vor der Regel %1: ohne # liest umsetzen %1 als Verweis in der Regel %2, nicht als neue "
     "Regel"},
    {KindNumber(Kind::kMissingUnderscore), "fehlender-unterstrich", Cat(Category::kUndefiniert), kError,
     "erwartet wird _ vor dem Wort %1: ein Wort beginnt mit _; umsetzen liest %1 und seine Angaben als Verweise"},
    {KindNumber(Kind::kMissingColon), "fehlender-doppelpunkt", Cat(Category::kUndefiniert), kError,
     "erwartet wird : vor %1: ohne : liest umsetzen %1 und %2 als Verweise, und die Alternative geht weiter"},
    {KindNumber(Kind::kBlankInCondition), "leerzeichen-in-bedingung", Cat(Category::kBedingung), kError,
     "Leerzeichen in der Bedingung nach %1: eine Bedingung ist ein Wort ohne Leerzeichen; umsetzen liest %2 als "
     "Verweis"},
    {KindNumber(Kind::kMissingComma), "fehlendes-komma", Cat(Category::kBedingung), kError,
     "erwartet wird , zwischen zwei Bedingungen: umsetzen liest %1 als Verweis, nicht als Bedingung"},
    {KindNumber(Kind::kNestedComment), "verschachtelter-kommentar", Cat(Category::kKommentar), kError,
     "{ in einem Kommentar: Kommentare schachteln nicht; das erste } beendet ihn, und umsetzen liest %1 als "
     "Grammatik"},
    {KindNumber(Kind::kOnePercent), "ein-prozentzeichen", Cat(Category::kMarke), kWarning,
     "das Wort beginnt mit _%%: eine Marke schreibt man _%%%%; umsetzen schreibt %1 als Wort ohne Marke"},
    {KindNumber(Kind::kLatin1Source), "latin1-quelle", Cat(Category::kLatin1), kError,
     "die Quelle ist in Windows-1252 oder Latin-1 gespeichert; umsetzen liest Codepage 437 und trennt die "
     "W\x94rter an jedem Umlaut"},
    {KindNumber(Kind::kUtf8Bom), "utf8-marke", Cat(Category::kUtf8), kWarning,
     "die Datei beginnt mit der UTF-8-Marke (BOM); umsetzen liest sie als Trennzeichen"},
    {KindNumber(Kind::kUtf8InComment), "utf8-im-kommentar", Cat(Category::kUtf8), kWarning,
     "der Kommentar ist in UTF-8 geschrieben; umsetzen \x81" "bergeht ihn, aber die \x81" "brige Quelle ist "
     "Codepage 437"},
    {KindNumber(Kind::kAnyValueWithRest), "egal-mit-rest", Cat(Category::kBedingung), kWarning,
     "Wert %1 gibt es nicht f\x81r %2; umsetzen liest ihn still als EGAL und \x81" "bergeht den Rest"},
    {KindNumber(Kind::kDataAfterBar), "angabe-nach-strich", Cat(Category::kAbschluss), kWarning,
     "die Angabe %1 folgt auf |: fehlt vor dem | eine Angabe (etwa : 0 |)? umsetzen liest %1 hier als Angabe, "
     "nicht als Beginn der n\x84" "chsten Alternative"},
    {KindNumber(Kind::kDataIsCondition), "angabe-ist-bedingung", Cat(Category::kAbschluss), kWarning,
     "die Angabe %1 ist eine Bedingung: fehlt vor ihr eine Angabe? umsetzen liest %1 hier als Angabe, nicht "
     "als Bedingung der n\x84" "chsten Alternative"},
    {KindNumber(Kind::kDataBeforeColon), "angabe-vor-doppelpunkt", Cat(Category::kAbschluss), kError,
     "die Angabe %1 steht vor einem :, mit dem die n\x84" "chste Alternative beginnt: fehlt vor ihr eine Angabe "
     "(etwa : 0 |)? umsetzen liest %1 hier als Angabe, nicht als Beginn der n\x84" "chsten Alternative"},
    {KindNumber(Kind::kSharpAsRuleName), "raute-als-name", Cat(Category::kRaute), kError,
     "ein # zu viel vor %1: umsetzen liest das # als Namen einer Regel und %1 als ihr erstes Element"},
    {KindNumber(Kind::kCountReadDifferently), "silbenzahl-zu-gross", Cat(Category::kSilbenzahl), kWarning,
     "die Silbenzahl %1 passt nicht in 16 Bit: silben liest sie als %2"},
    {KindNumber(Kind::kNoteConditionInData), "bedingung-unter-angaben", {}, kNote,
     "umsetzen pr\x81" "ft jedes Wort, das mit ( beginnt, als Bedingung, auch unter den Angaben nach einem Wort "
     "oder einem :"},
    {KindNumber(Kind::kNoteMeantRule), "gemeinte-regel", {}, kNote,
     "diese Regel ist mit ihren ersten 20 Zeichen gemeint"},
    {KindNumber(Kind::kNoteNoSeparator), "kein-trennzeichen", {}, kNote,
     "Alternativen haben kein Trennzeichen: eine Alternative endet mit einem Wort und seinen f\x81nf Angaben "
     "oder mit : und zwei Angaben"},
    {KindNumber(Kind::kNoteRuleOne), "verweis-wird-satz", {}, kNote,
     "umsetzen schreibt den Verweis als Regel 1, und das ist die Startregel SATZ selbst"},
    {KindNumber(Kind::kNoteRuleStart), "regelbeginn", {}, kNote, "die Regel beginnt hier"},
    {KindNumber(Kind::kNoteFirstDefinition), "erste-definition", {}, kNote, "erste Definition hier"},
    {KindNumber(Kind::kNoteAlternativeStart), "alternativenbeginn", {}, kNote, "die Alternative beginnt hier"},
    {KindNumber(Kind::kNoteLeastHere), "kleinste-hier", {}, kNote, "die kleinste steht hier"},
    {KindNumber(Kind::kNoteStartRuleRefers), "startregel-verweist", {}, kNote,
     "die Startregel SATZ verweist auf die erste Regel der Quelle, %1"},
    {KindNumber(Kind::kNoteRefersHere), "verweist-hier", {}, kNote, "%1 verweist hier auf %2"},
    {KindNumber(Kind::kNoteRefersToStart), "verweist-auf-startregel", {}, kNote,
     "%1 verweist hier auf die Startregel"},
    {KindNumber(Kind::kNoteConvert), "umwandeln", {}, kNote,
     "umwandeln mit: iconv -f UTF-8 -t CP437 %1 > neu.bgr && mv neu.bgr %1"},
    {KindNumber(Kind::kNoteCommentEnds), "kommentar-endet", {}, kNote, "hier endet der Kommentar"},
    {KindNumber(Kind::kNoteFollowOn), "folgefehler", {}, kNote,
     "%1 weitere Meldungen folgen aus dieser Ursache und sind weggelassen"},
    {KindNumber(Kind::kNoteMeantDefinedHere), "gemeinte-definition", {}, kNote,
     "%1 steht hier ohne # davor"},
    {KindNumber(Kind::kNoteConvertLatin1), "umwandeln-latin1", {}, kNote,
     "umwandeln mit: iconv -f WINDOWS-1252 -t CP437 %1 > neu.bgr && mv neu.bgr %1"},
    {KindNumber(Kind::kNoteBlankAfterUnderscore), "leerzeichen-nach-unterstrich", {}, kNote,
     "ein Leerzeichen trennt das _ von %1: gemeint ist wohl _%1, und umsetzen liest %1 als erste Angabe"},
}};
// KindOf indexes the table with the enum's value and compares nothing at run time, so a row in the
// wrong place would silently give another kind's id, severity and text. Kind::kUnknownVariable,
// for example, is the second row and must therefore have the value 1. A new kind is inserted at
// the same position in the enum and in the table; the array's size follows Kind::kCount, so one
// row too many does not compile either.
static_assert(common::KindsFollowEnum<Kind>(kKinds), "the table lists the kinds in the order of the enum");
// Formats are checked here, at build time, because a broken placeholder would otherwise show only
// when that one message is printed. The ids must differ because each has to name a single kind:
// two rows copied from each other with the id left unchanged stop the build.
static_assert(common::KindsAreWellFormed(kKinds), "every kind has a well-formed format and an id of its own");

// Every kind of severity note is a note without category, every other kind
// has one of the categories.
constexpr bool NotesApart() {
  // Runs in the compiler over the whole table, so it costs nothing at run time, and the first row
  // that breaks a rule ends it with false.
  for (const DiagnosticKind& kind : kKinds) {
    // Both sides are truth values, so "!=" catches either mistake: a note that was given a
    // category, and an error or warning whose category was left as {}. For kNoteRuleStart both
    // sides are true, for kUtf8Bom both are false, and the row passes in each case.
    if ((kind.severity == kNote) != kind.category.empty()) return false;
    // A note starts as known, since it has no category to look up and the search below could not
    // confirm it. Any other row starts as unknown and needs a match.
    bool known = kind.category.empty();
    // The comparison is by text, the same one FindCategory makes, so a row that passes here is
    // also found there. CategoryOf relies on this for errors and warnings.
    for (const CategoryInfo& info : kCategories) known = known || info.name == kind.category;
    if (!known) return false;
  }
  return true;
}
// Kept apart from the two checks above because it needs the grammar's own list, kCategories, which
// the common helpers are not given. If it fails, look for a row whose severity and category do not
// fit together.
static_assert(NotesApart(), "notes have no category, the other kinds one of the table");

}  // namespace

// The words are string literals, so the returned view stays valid for the whole run and may be
// kept. The switch has no default label, which lets the compiler warn when an enumerator has no
// case here.
std::string_view SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "Fehler";
    case Severity::kWarning:
      return "Warnung";
    case Severity::kNote:
      return "Hinweis";
  }
  // Reached only when no case matched, for instance by a number cast to Severity. The function
  // must still return something, and such a value is then shown as an error rather than as
  // something milder.
  return "Fehler";
}

// Searches the categories in table order and compares the whole name exactly: upper and lower case
// differ, and a prefix does not match. An unknown name is an ordinary result, not a failure, so
// the caller decides what it means; CategoryOf, for one, puts a fixed category in its place.
std::optional<Category> FindCategory(std::string_view name) {
  for (const CategoryInfo& info : kCategories)
    if (info.name == name) return info.category;
  return std::nullopt;
}

// Precondition: `kind` is a real kind. Kind::kCount is the size of the table, one past its last
// row, and must not be passed, as the index is not checked. The reference is to constant static
// data, so it can be stored without copying the row.
const common::DiagnosticKind& KindOf(Kind kind) { return kKinds[static_cast<size_t>(kind)]; }

// A view of the table itself, not a copy, valid for the whole run. The position of a row in it is
// the number of its Kind, so a caller can walk all kinds or turn an index back into the enum.
std::span<const common::DiagnosticKind> Kinds() { return kKinds; }

// The arguments belong to the numbered places in the row's text, the first to %1, the second to
// %2. One argument can serve several places: the text of kTooManyWordData uses %1 twice and %2
// once, so it takes two strings. Nothing here compares their number with the format, so whoever
// changes a text in the table must also look at the calls that make that kind.
Diagnostic Make(Kind kind, Span span, std::vector<std::string> arguments) {
  Diagnostic d;
  // Only the address of the row is kept. That is sound because the table lives as long as the
  // program; a pointer to a locally built DiagnosticKind would dangle once the diagnostic is
  // handed on.
  d.kind = &KindOf(kind);
  d.span = span;
  // The parameter is taken by value and moved on, so a caller that passes a temporary list pays
  // for no copy of the strings.
  d.arguments = std::move(arguments);
  return d;
}

// Changes `d` in place and takes the note's row from the same table as the main message. The span
// is optional because a note need not point at a place in the source. The arguments follow the
// numbering of the note's own text, not that of the diagnostic it is attached to.
Diagnostic& AddNote(Diagnostic& d, Kind kind, std::optional<Span> span, std::vector<std::string> arguments) {
  return d.With(KindOf(kind), span, std::move(arguments));
}

// Turns the category text back into the enum. For an error or warning from the table the search
// succeeds, because NotesApart has checked its text against the same list: a kCutOffRule
// diagnostic carries the text of Category::kEnde and gets the entry of that name. A note's
// category is empty, so the fallback answers for it. As kZuLang is also the real category of
// kOverlongToken, the result alone does not tell the two apart; code that may meet notes should
// ask for the severity first.
Category CategoryOf(const Diagnostic& d) { return FindCategory(d.category()).value_or(Category::kZuLang); }

}  // namespace grammatik
