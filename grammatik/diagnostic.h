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

/// Every category, in the order the help text lists them.
extern const std::array<CategoryInfo, 15> kCategories;

/// The name of `category`.
std::string_view CategoryName(Category category);

/// The category named `name`, or nullopt.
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
