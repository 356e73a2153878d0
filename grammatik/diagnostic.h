// SPDX-License-Identifier: MIT
// A diagnostic of the grammar check: what is wrong, where it stands in the
// source (a byte offset, turned into line and column only when it is
// shown), its category and the notes that point to related places.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grammatik {

/// How grave a diagnostic is.
enum class Severity { kError, kWarning, kNote };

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
inline constexpr std::array<CategoryInfo, 15> kCategories = {{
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

/// A place in the source: `length` bytes (at least one) from `offset`.
struct Span {
  /// Offset in the file of the first byte.
  uint64_t offset = 0;
  /// How many bytes the place covers; the caret line marks them.
  uint32_t length = 1;
};

/// A note that goes with a diagnostic.
struct Note {
  /// Where it points; none for a note about the whole file.
  std::optional<Span> span;
  /// The text, in code page 437.
  std::string message;
};

/// One finding of the check.
struct Diagnostic {
  Severity severity = Severity::kError;
  Category category = Category::kBedingung;
  /// Where the fault stands.
  Span span;
  /// The text, in code page 437, without the category.
  std::string message;
  /// The text that would likely fix it, for editors; empty for none.
  std::string suggestion;
  /// Related places and advice, shown after the diagnostic.
  std::vector<Note> notes;
};

/// Where the check hands its diagnostics, one at a time.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  /// Takes one diagnostic.
  virtual void Report(const Diagnostic& diagnostic) = 0;
};

}  // namespace grammatik
