// SPDX-License-Identifier: MIT
#include "translator/kinds.h"

#include <array>
#include <utility>

namespace translator {
namespace {

using common::DiagnosticKind;
using common::KindNumber;
using common::Severity;

// The texts are in code page 437; "\n" is a line end, "\a" the bell that
// the console rings. umsetzen has no categories: nothing silences its
// messages.
constexpr std::array<DiagnosticKind, static_cast<size_t>(Kind::kCount)> kKinds{{
    {KindNumber(Kind::kNoSource), "diskfehler", {}, Severity::kError, "Diskfehler\n"},
    {KindNumber(Kind::kOverlongToken), "zu-lang", {}, Severity::kError, "\nFehler : \n%1\nist zu lang\a\n\n"},
    {KindNumber(Kind::kTableFull), "regeltabelle-voll", {}, Severity::kError,
     "\nFehler : mehr als 2000 Regeln; ab Regel %1 wird keine mehr gespeichert\n"},
    {KindNumber(Kind::kUnknownVariable), "variablenname-unbekannt", {}, Severity::kError,
     "\aFehler Variablenname unbekannt.\n%1\n\n"},
    {KindNumber(Kind::kUnknownValue), "moeglichkeit-unbekannt", {}, Severity::kError,
     "\aFehler Moeglichkeit unbekannt.\n%1\n\n"},
    {KindNumber(Kind::kUndefinedRule), "nicht-definiert", {}, Severity::kError, "Regel %1 nicht definiert.\n"},
    {KindNumber(Kind::kCutOffRule), "dateiende", {}, Severity::kError, "Fehler : Dateiende mitten in Regel %1\n"},
    {KindNumber(Kind::kDiskError), "diskettenfehler", {}, Severity::kError, "Diskettenfehler\n"},
    {KindNumber(Kind::kUtf8Hint), "utf8-hinweis", {}, Severity::kNote,
     "Hinweis: %1 scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437"},
}};
// KindOf uses the enum value as the index, so an entry out of order would print another kind's
// text.
static_assert(common::KindsFollowEnum<Kind>(kKinds), "the table lists the kinds in the order of the enum");
static_assert(common::KindsAreWellFormed(kKinds), "every kind has a well-formed format and an id of its own");

}  // namespace

// Valid for the kinds before kCount; kCount itself would index one past the last entry.
const DiagnosticKind& KindOf(Kind kind) { return kKinds[static_cast<size_t>(kind)]; }

std::span<const DiagnosticKind> Kinds() { return kKinds; }

// The diagnostic points at its entry in the constant table, so that pointer stays good for a sink
// that keeps it; the arguments are moved in.
void Report(common::DiagnosticSink& sink, Kind kind, common::Span span, std::vector<std::string> arguments) {
  common::Diagnostic d;
  d.kind = &KindOf(kind);
  d.span = span;
  d.arguments = std::move(arguments);
  sink.Report(d);
}

// The severity is left unnamed because it does not change the bytes written.
void ConsoleRenderer::Render(const common::Diagnostic& d, common::Severity) {
  common::FormatPieces(d.kind->format, d.arguments, [this](std::string_view piece) {
    // Each "\n" becomes an EndLine call, and the text before it is written first, even when empty.
    // A piece "\nFehler : \n" thus gives an empty line, then "Fehler : " with its line end, and
    // leaves nothing over.
    for (size_t end = piece.find('\n'); end != std::string_view::npos; end = piece.find('\n')) {
      console_.Write(piece.substr(0, end));
      console_.EndLine();
      piece.remove_prefix(end + 1);
    }
    // What follows the last "\n" stays on the open line, so that the next piece continues it, as
    // an argument does after "Regel ".
    console_.Write(piece);
  });
}

}  // namespace translator
