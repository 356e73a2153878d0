// SPDX-License-Identifier: MIT
// Diagnostics as compilers keep them, without any program's texts: a kind
// (a stable id, a category, a default severity and a message format with
// the places of its arguments) that each program defines in a table of its
// own, a diagnostic as a kind at a place with its arguments, notes and
// fixes, and the engine that counts and filters diagnostics and hands each
// one to a renderer. A sink that collects them keeps them as data.
//
// A format holds %1 to %9 for the arguments, %% for a percent sign, and
// %{ ... %} for a part shown only when every argument it names is not
// empty. Everything else is the message's bytes as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

/// How grave a diagnostic is, from least to most.
enum class Severity : uint8_t { kNote, kWarning, kError };

/// One kind of diagnostic: an entry of a program's table of kinds.
struct DiagnosticKind {
  /// The kind's enumerator in its program's enumeration, as a number.
  uint16_t number = 0;
  /// The stable name of the kind: lower-case words joined by "-".
  std::string_view id;
  /// The category that -Wno-CATEGORY silences; empty for none (notes).
  std::string_view category;
  /// The severity it has unless the options raise it.
  Severity severity = Severity::kError;
  /// The message, with the places of its arguments (see above).
  std::string_view format;
};

/// The number of enumerator `kind`, for a table entry.
template <typename Enum>
constexpr uint16_t KindNumber(Enum kind) {
  return static_cast<uint16_t>(kind);
}

/// True when entry i of `table` is enumerator i of `Enum`, for every entry,
/// and the table has one entry for each enumerator before Enum::kCount.
template <typename Enum, size_t N>
constexpr bool KindsFollowEnum(const std::array<DiagnosticKind, N>& table) {
  if (N != static_cast<size_t>(Enum::kCount)) return false;
  for (size_t i = 0; i < N; ++i)
    if (table[i].number != i) return false;
  return true;
}

/// True when `format` names no argument past `arguments`, ends no part that
/// it did not begin and leaves none open.
constexpr bool FormatIsWellFormed(std::string_view format, size_t arguments = 9) {
  bool in_part = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i == format.size()) return false;
    const char c = format[i];
    if (c == '{') {
      if (in_part) return false;
      in_part = true;
    } else if (c == '}') {
      if (!in_part) return false;
      in_part = false;
    } else if (c >= '1' && c <= '9') {
      if (static_cast<size_t>(c - '0') > arguments) return false;
    } else if (c != '%') {
      return false;
    }
  }
  return !in_part;
}

/// True when every format of `table` is well formed and every id is unique.
template <size_t N>
constexpr bool KindsAreWellFormed(const std::array<DiagnosticKind, N>& table) {
  for (size_t i = 0; i < N; ++i) {
    if (!FormatIsWellFormed(table[i].format) || table[i].id.empty()) return false;
    for (size_t j = 0; j < i; ++j)
      if (table[j].id == table[i].id) return false;
  }
  return true;
}

/// Hands `emit` the pieces of `format` with `arguments` put in, in order:
/// the words as string views, each argument as it is. An argument that is
/// missing counts as empty.
template <typename Emit>
void FormatPieces(std::string_view format, const std::vector<std::string>& arguments, Emit emit) {
  const auto argument = [&](char digit) -> std::string_view {
    const size_t i = static_cast<size_t>(digit - '1');
    return i < arguments.size() ? std::string_view(arguments[i]) : std::string_view();
  };
  size_t at = 0;
  while (at < format.size()) {
    const size_t mark = format.find('%', at);
    if (mark == std::string_view::npos || mark + 1 == format.size()) {
      emit(format.substr(at));
      return;
    }
    if (mark > at) emit(format.substr(at, mark - at));
    const char c = format[mark + 1];
    at = mark + 2;
    if (c == '%') {
      emit(std::string_view("%"));
    } else if (c == '{') {
      // The part is left out when one of its arguments is empty.
      const size_t end = format.find("%}", at);
      const std::string_view part = format.substr(at, end - at);
      bool shown = true;
      for (size_t i = 0; i + 1 < part.size(); ++i)
        if (part[i] == '%' && part[i + 1] >= '1' && part[i + 1] <= '9' && argument(part[++i]).empty())
          shown = false;
      if (!shown) at = end + 2;
    } else if (c >= '1' && c <= '9') {
      emit(argument(c));
    }
    // "%}" ends a part that was shown.
  }
}

/// The text of `format` with `arguments` put in.
inline std::string FormatText(std::string_view format, const std::vector<std::string>& arguments) {
  std::string text;
  FormatPieces(format, arguments, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

/// A place in a source: `length` bytes from `offset`.
struct Span {
  /// Offset in the file of the first byte.
  uint64_t offset = 0;
  /// How many bytes the place covers.
  uint32_t length = 1;
};

/// A change that would likely fix a diagnostic: the bytes of `span` replaced.
struct Fix {
  /// What is replaced.
  Span span;
  /// What goes in its place, in the source's encoding.
  std::string replacement;
};

/// A note that goes with a diagnostic: a kind of severity note.
struct Note {
  const DiagnosticKind* kind = nullptr;
  /// Where it points; none for a note about the whole file.
  std::optional<Span> span;
  /// The arguments of the kind's format.
  std::vector<std::string> arguments;
  /// The note's text.
  std::string Message() const { return FormatText(kind->format, arguments); }
};

/// One diagnostic: a kind at a place with its arguments.
struct Diagnostic {
  const DiagnosticKind* kind = nullptr;
  /// Where the fault stands.
  Span span;
  /// The arguments of the kind's format.
  std::vector<std::string> arguments;
  /// Changes that would likely fix it, for editors.
  std::vector<Fix> fixes;
  /// Related places and advice, shown after the diagnostic.
  std::vector<Note> notes;

  /// The kind's severity, before the options.
  Severity severity() const { return kind->severity; }
  /// The kind's category.
  std::string_view category() const { return kind->category; }
  /// The message, formed from the kind's format.
  std::string Message() const { return FormatText(kind->format, arguments); }
  /// Adds a note and gives the diagnostic back, for building one in a line.
  Diagnostic& With(const DiagnosticKind& note, std::optional<Span> at, std::vector<std::string> args = {}) {
    notes.push_back({&note, at, std::move(args)});
    return *this;
  }
};

/// Where a check hands its diagnostics, one at a time.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  /// Takes one diagnostic.
  virtual void Report(const Diagnostic& diagnostic) = 0;
};

/// Keeps every diagnostic it is given, in order, as data.
class DiagnosticList final : public DiagnosticSink {
 public:
  void Report(const Diagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
  /// The diagnostics taken.
  std::vector<Diagnostic> diagnostics;
};

/// What the engine counted, for a renderer's closing words.
struct DiagnosticCounts {
  /// Errors, warnings made errors and those past the limit included.
  uint64_t errors = 0;
  /// Warnings, those past the limit included.
  uint64_t warnings = 0;
  /// Diagnostics past the error limit, not shown.
  uint64_t dropped = 0;
  /// The error limit in force, 0 for none.
  uint64_t max_errors = 0;
};

/// Shows diagnostics in one form: text for a terminal, JSON, console bytes.
class DiagnosticRenderer {
 public:
  virtual ~DiagnosticRenderer() = default;
  /// Shows `diagnostic` with the severity `shown`, which the options may have
  /// raised above the kind's.
  virtual void Render(const Diagnostic& diagnostic, Severity shown) = 0;
  /// Ends the output once every diagnostic is in: a closing line, or the
  /// document that holds them all.
  virtual void Finish(const DiagnosticCounts& /*counts*/) {}
};

/// What the user chose for the diagnostics.
struct DiagnosticFilter {
  /// Warnings count, and are shown, as errors (-Werror).
  bool warnings_are_errors = false;
  /// Categories whose diagnostics are left out (-Wno-CATEGORY).
  std::vector<std::string> silenced;
  /// After this many errors nothing more is shown (-fmax-errors=N); 0 for
  /// no limit.
  uint64_t max_errors = 0;

  /// True when the diagnostics of `category` are left out.
  bool Silenced(std::string_view category) const {
    for (const std::string& name : silenced)
      if (name == category) return true;
    return false;
  }
};

/// Takes diagnostics, leaves out those of silenced categories, raises
/// warnings under -Werror, counts them and hands each to its renderer.
class DiagnosticEngine final : public DiagnosticSink {
 public:
  DiagnosticEngine(DiagnosticRenderer& renderer, DiagnosticFilter filter = {})
      : renderer_(renderer), filter_(std::move(filter)) {}

  void Report(const Diagnostic& diagnostic) override {
    if (!diagnostic.category().empty() && filter_.Silenced(diagnostic.category())) return;
    Severity shown = diagnostic.severity();
    if (shown == Severity::kWarning && filter_.warnings_are_errors) shown = Severity::kError;
    const bool past_limit = filter_.max_errors != 0 && errors_ >= filter_.max_errors;
    if (shown == Severity::kError) ++errors_;
    if (shown == Severity::kWarning) ++warnings_;
    if (past_limit) {
      ++dropped_;
      return;
    }
    renderer_.Render(diagnostic, shown);
  }

  /// Hands the counts to the renderer, once, after the last diagnostic.
  void Finish() { renderer_.Finish(counts()); }

  /// Errors, warnings made errors included, past the limit too.
  uint64_t errors() const { return errors_; }
  /// Warnings that stayed warnings, past the limit too.
  uint64_t warnings() const { return warnings_; }
  /// Everything counted.
  DiagnosticCounts counts() const { return {errors_, warnings_, dropped_, filter_.max_errors}; }

 private:
  DiagnosticRenderer& renderer_;
  DiagnosticFilter filter_;
  uint64_t errors_ = 0;
  uint64_t warnings_ = 0;
  uint64_t dropped_ = 0;
};

}  // namespace common
