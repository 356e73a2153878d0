// SPDX-License-Identifier: MIT
#include "grammatik/lsp_diagnostics.h"

#include <cstdio>
#include <optional>
#include <string>

#include "common/console.h"

namespace grammatik {
namespace {

// Builds the parameters of publishDiagnostics as JSON. PublishedDiagnostics puts the warning about
// wrong decoding first, then an error for each unmapped character, then the check's findings in
// the order they were reported. Settings act on the check's findings alone, so neither silencing a
// category nor warnings_are_errors changes the first two kinds. Every place passes through one
// lambda that turns code page 437 offsets into positions in the client's encoding.
constexpr int kLspError = 1;
constexpr int kLspWarning = 2;
constexpr int kLspInformation = 3;
constexpr int kTagUnnecessary = 1;

int LspSeverity(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return kLspError;
    case Severity::kWarning:
      return kLspWarning;
    case Severity::kNote:
      return kLspInformation;
  }
  // Reached only by a value outside the enumerators, which then counts as an error.
  return kLspError;
}

// The position of the category `name` in kCategories; none for a kind
// without a category.
std::optional<size_t> CategoryIndex(std::string_view name) {
  for (size_t i = 0; i < kCategories.size(); ++i)
    if (kCategories[i].name == name) return i;
  return std::nullopt;
}

std::string CodePointName(char32_t cp) {
  char name[16];
  // Four digits are a minimum, not a limit: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

Json LspDiagnostic(const Range& range, int severity, const std::string& code, const std::string& message) {
  return {{"range", ToJson(range)}, {"severity", severity}, {"code", code}, {"source", "grammatik"}, {"message", message}};
}

}  // namespace

// The offsets come from the analysis but are converted on the document, so both must stand for the
// same text.
Json PublishedDiagnostics(const TextDocument& document, const Analysis& analysis, const LspSettings& settings,
                          const ClientFacts& client) {
  Json list = Json::array();
  // Offsets count code page 437 bytes, one for each character of the document, so a length of 1
  // covers a whole character in either encoding.
  const auto range = [&](uint64_t offset, uint64_t length) {
    return RangeOfBytes(document, offset, length, client.encoding);
  };
  // One warning at the first wrong place speaks for the whole text, however many such characters
  // follow.
  if (analysis.text.decoded_wrongly) {
    const Unmapped& wrong = analysis.text.first_wrong;
    std::string message = "der Text sieht falsch dekodiert aus: " + CodePointName(wrong.code_point);
    if (wrong.code_point == 0xFFFD) {
      message += " (Ersatzzeichen) steht fuer ein Byte, das der Editor nicht lesen konnte";
    } else {
      // The control character's code point still equals the byte it was read from, so the cast
      // recovers that byte: U+0084 is byte 0x84, which is ä in code page 437. U+FFFD has lost its
      // byte, hence the separate wording above.
      message += " ist ein Steuerzeichen, wo Codepage 437 " +
                 common::Cp437ToUtf8(std::string(1, static_cast<char>(wrong.code_point))) + " hat";
    }
    message += "; die Datei im Editor als Codepage 437 (cp437) oeffnen und speichern";
    list.push_back(LspDiagnostic(range(wrong.offset, 1), kLspWarning, kDecodingCode, message));
  }
  for (const Unmapped& u : analysis.text.unmapped) {
    list.push_back(LspDiagnostic(range(u.offset, 1), kLspError, kUnmappedCode,
                              "das Zeichen " + CodePointName(u.code_point) +
                                  " gibt es in Codepage 437 nicht; die Werkzeuge lesen dort ein ? (ein Trennzeichen)"));
  }
  for (const grammatik::Diagnostic& d : analysis.diagnostics) {
    const std::optional<size_t> category = CategoryIndex(d.category());
    // The analysis keeps its findings unfiltered, so other settings can be applied to it without a
    // new check.
    if (category && settings.silenced[*category]) continue;
    Severity severity = d.severity();
    // Silencing was tested before this, so a silenced warning stays hidden even when warnings
    // count as errors.
    if (severity == Severity::kWarning && settings.warnings_are_errors) severity = Severity::kError;
    std::string message = common::Cp437ToUtf8(d.Message());
    Json related = Json::array();
    for (const Note& note : d.notes) {
      // A note is linked only if it has a place and the client can show it; otherwise its text
      // joins the message, so that it is not lost.
      if (note.span && client.related_information) {
        related.push_back({{"location", {{"uri", document.uri()}, {"range", ToJson(range(note.span->offset, note.span->length))}}},
                           {"message", common::Cp437ToUtf8(note.Message())}});
      } else {
        message += "\n" + common::Cp437ToUtf8(note.Message());
      }
    }
    Json item = LspDiagnostic(range(d.span.offset, d.span.length), LspSeverity(severity), std::string(d.kind->id), message);
    if (!related.empty()) item["relatedInformation"] = std::move(related);
    if (d.category() == CategoryName(Category::kUnerreichbar) && client.unnecessary_tag)
      item["tags"] = Json::array({kTagUnnecessary});
    // The kind's fixes, for the quick fixes of codeAction.
    Json fixes = Json::array();
    for (const common::Fix& fix : d.fixes)
      fixes.push_back({{"range", ToJson(range(fix.span.offset, fix.span.length))},
                       {"newText", common::Cp437ToUtf8(fix.replacement)}});
    // CodeActions reads the fixes from here and passes over a diagnostic without data.
    if (!fixes.empty()) item["data"] = {{"fixes", std::move(fixes)}};
    list.push_back(std::move(item));
  }
  // The version tells the client which state of the text the ranges belong to.
  return {{"uri", document.uri()}, {"version", analysis.version}, {"diagnostics", std::move(list)}};
}

// A publication replaces the earlier one for the same URI, so an empty list removes what is shown.
Json ClearedDiagnostics(const std::string& uri) { return {{"uri", uri}, {"diagnostics", Json::array()}}; }

}  // namespace grammatik
