// SPDX-License-Identifier: MIT
// The diagnostics of the grammar check: its categories (each with a short
// name for -Wno-NAME) and its table of kinds, on the generic structure of
// common/diagnostics.h. A call site reports a kind at a place with its
// arguments; the texts live in the table alone.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostics.h"

namespace grammatik {

using common::Diagnostic;
using common::DiagnosticSink;
using common::Note;
using common::Severity;
using common::Span;

/// The German word that a diagnostic line shows for `severity`.
std::string_view SeverityWord(Severity severity);

/// What a diagnostic is about; each has a short name for -Wno-NAME.
enum class Category {
  kZuLang,
  kBedingung,
  kUndefiniert,
  kRaute,
  kEnde,
  kKommentar,
  kDoppelt,
  kWortklasse,
  kSilben,
  kSilbenzahl,
  kRegelzahl,
  kUnerreichbar,
  kRekursion,
  kUtf8,
  kZeichen,
  kAbschluss,
  kMarke,
  kLatin1,
};

/// One category: its name and what it covers, for the help text.
struct CategoryInfo {
  /// The category.
  Category category;
  /// The name in brackets and after -Wno-.
  std::string_view name;
  /// One line on what the category covers.
  std::string_view summary;
};

/// Every category, in the order the help text lists them: entry i is
/// category i.
// The summaries are in code page 437, as every text of the check.
inline constexpr std::array<CategoryInfo, 18> kCategories = {{
    {Category::kZuLang, "zu-lang", "ein Wort ist l\x84nger als 100 Zeichen"},
    {Category::kBedingung, "bedingung", "eine Bedingung nennt eine unbekannte Variable oder einen unbekannten Wert"},
    {Category::kUndefiniert, "undefiniert", "ein Verweis nennt keine Regel und keine Wortklasse"},
    {Category::kRaute, "raute", "ein # steht, wo es die Regel nicht beendet"},
    {Category::kEnde, "ende", "die Datei endet in einer Regel, oder nach dem letzten # steht noch etwas"},
    {Category::kKommentar, "kommentar", "ein Kommentar wird nie geschlossen"},
    {Category::kDoppelt, "doppelt", "zwei Regeln gleichen Namens (oder gleicher ersten 20 Zeichen)"},
    {Category::kWortklasse, "wortklasse", "eine Regel verdeckt eine Wortklasse"},
    {Category::kSilben, "silben", "silben kann die \x81" "bersetzte Alternative nicht lesen"},
    {Category::kSilbenzahl, "silbenzahl", "eine Silbenzahl ist keine ganze Zahl, oder die kleinste ist gr\x94\xE1" "er als die gr\x94\xE1te"},
    {Category::kRegelzahl, "regelzahl", "mehr Regeln, als silben (991) oder umsetzen (2000) fassen"},
    {Category::kUnerreichbar, "unerreichbar", "keine Alternative f\x81hrt von der ersten Regel zu einer Regel"},
    {Category::kRekursion, "rekursion", "eine Regel erreicht sich selbst; silben gibt ihr die gr\x94\xE1te Silbenzahl 1000"},
    {Category::kUtf8, "utf8", "die Quelle ist in UTF-8 gespeichert, nicht in Codepage 437"},
    {Category::kZeichen, "zeichen", "ein Buchstabe, der kein Wortzeichen ist, trennt ein Wort"},
    {Category::kAbschluss, "abschluss", "eine Angabe ist ein Name: einem Abschluss fehlt wohl eine Angabe"},
    {Category::kMarke, "marke", "ein Wort beginnt mit _% statt mit _%%"},
    {Category::kLatin1, "latin1", "die Quelle ist in Windows-1252 oder Latin-1 gespeichert, nicht in Codepage 437"},
}};

/// True when entry i of kCategories is category i, for every entry.
constexpr bool CategoriesInEnumOrder() {
  size_t i = 0;
  for (const CategoryInfo& info : kCategories) {
    if (info.category != static_cast<Category>(i)) return false;
    ++i;
  }
  return true;
}
static_assert(CategoriesInEnumOrder(), "the table lists the categories in the order of the enum");

/// The name of `category`.
constexpr std::string_view CategoryName(Category category) {
  return kCategories[static_cast<size_t>(category)].name;
}

/// The category named `name`, or nullopt: the one lookup by name.
std::optional<Category> FindCategory(std::string_view name);

/// Every kind of diagnostic of the check, notes included; the table
/// (diagnostic.cc) gives each its id, category, severity and format.
enum class Kind : uint16_t {
  kOverlongToken,
  kUnknownVariable,
  kNoNamedValues,
  kUnknownValue,
  kMissingVariable,
  kMissingValue,
  kUnexpectedAfterVariable,
  kUnexpectedAfterValue,
  kUndefinedRule,
  kOverlongReference,
  kNoAlternative,
  kSharpInAlternative,
  kSharpInData,
  kCutOffRule,
  kTextAfterEnd,
  kSeparatorsAfterEnd,
  kNoRule,
  kUnclosedComment,
  kDuplicateRule,
  kDuplicatePrefix,
  kHidesWordClass,
  kItemsBeforeWord,
  kEmptyWord,
  kWordBeginsWithDigit,
  kConditionFirst,
  kCopiedFirst,
  kColonAfterWord,
  kLeastNotANumber,
  kGreatestNotANumber,
  kGreatestBelowLeast,
  kMoreRulesThanUmsetzen,
  kMoreRulesThanSilben,
  kUnreachable,
  kRecursion,
  kUtf8Source,
  kLetterOutsideTokens,
  kDataIsName,
  kTooFewWordData,
  kTooFewColonData,
  kTooManyWordData,
  kMissingSharp,
  kMissingUnderscore,
  kMissingColon,
  kBlankInCondition,
  kMissingComma,
  kNestedComment,
  kOnePercent,
  kLatin1Source,
  kUtf8Bom,
  kUtf8InComment,
  kAnyValueWithRest,
  kDataAfterBar,
  kDataIsCondition,
  kDataBeforeColon,
  kSharpAsRuleName,
  kCountReadDifferently,
  // Notes.
  kNoteConditionInData,
  kNoteMeantRule,
  kNoteNoSeparator,
  kNoteRuleOne,
  kNoteRuleStart,
  kNoteFirstDefinition,
  kNoteAlternativeStart,
  kNoteLeastHere,
  kNoteStartRuleRefers,
  kNoteRefersHere,
  kNoteRefersToStart,
  kNoteConvert,
  kNoteCommentEnds,
  kNoteFollowOn,
  kNoteMeantDefinedHere,
  kNoteConvertLatin1,
  kNoteBlankAfterUnderscore,
  kCount,
};

/// The entry of `kind` in the table.
const common::DiagnosticKind& KindOf(Kind kind);

/// The whole table, in the order of Kind.
std::span<const common::DiagnosticKind> Kinds();

/// The kind `kind` at `span` with `arguments`.
Diagnostic Make(Kind kind, Span span, std::vector<std::string> arguments = {});

/// Adds the note `kind` at `span` (none for the whole file) to `d`.
Diagnostic& AddNote(Diagnostic& d, Kind kind, std::optional<Span> span, std::vector<std::string> arguments = {});

/// The category of `d`, looked up by its name.
Category CategoryOf(const Diagnostic& d);

}  // namespace grammatik
