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


std::optional<Category> FindCategory(std::string_view name) {
  for (const CategoryInfo& info : kCategories)
    if (info.name == name) return info.category;
  return std::nullopt;
}

}  // namespace grammatik
