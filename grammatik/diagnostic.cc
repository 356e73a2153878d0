// SPDX-License-Identifier: MIT
#include "grammatik/diagnostic.h"

namespace grammatik {

std::string_view SeverityWord(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "Fehler";
    case Severity::kWarning:
      return "Warnung";
    case Severity::kNote:
      return "Hinweis";
  }
  return "Fehler";
}

// The summaries are in code page 437, as every text of the check.
const std::array<CategoryInfo, 15> kCategories = {{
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

std::string_view CategoryName(Category category) {
  for (const CategoryInfo& info : kCategories)
    if (info.category == category) return info.name;
  return "";
}

std::optional<Category> FindCategory(std::string_view name) {
  for (const CategoryInfo& info : kCategories)
    if (info.name == name) return info.category;
  return std::nullopt;
}

}  // namespace grammatik
