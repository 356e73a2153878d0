// SPDX-License-Identifier: MIT
#include "grammatik/report.h"

#include <utility>

#if GW_HAVE_JSON
#include <nlohmann/json.hpp>
#endif

#include "common/console.h"

namespace grammatik {
namespace {

#if GW_HAVE_JSON
std::string_view JsonSeverity(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  return "error";
}
#endif

}  // namespace

bool JsonAvailable() { return GW_HAVE_JSON != 0; }

Reporter::Reporter(const common::Reader& file, std::string file_name, const ReportOptions& options,
                   common::Writer& out)
    : locator_(file), file_name_(std::move(file_name)), options_(options), out_(out) {}

void Reporter::Report(const Diagnostic& diagnostic) {
  if (options_.silenced[static_cast<size_t>(diagnostic.category)]) return;
  Severity severity = diagnostic.severity;
  if (severity == Severity::kWarning && options_.warnings_are_errors) severity = Severity::kError;
  if (severity == Severity::kError) ++errors_;
  if (severity == Severity::kWarning) ++warnings_;
  if (options_.format == Format::kJson)
    WriteJson(severity, diagnostic);
  else
    WriteText(severity, diagnostic);
}

Reporter::Shown Reporter::Locate(const Span& span) {
  Shown shown;
  shown.place = locator_.Find(span.offset);
  shown.end_column = shown.place.column + span.length;
  return shown;
}

void Reporter::WriteCp437(std::string_view text) {
  if (options_.utf8)
    out_.Write(common::Cp437ToUtf8(text));
  else
    out_.Write(text);
}

void Reporter::WriteLocated(Severity severity, const Span& span, const std::string& message,
                            std::string_view category) {
  const Shown shown = Locate(span);
  out_.WriteVerbatim(file_name_);
  out_.Write(":");
  out_.WriteNumber(static_cast<long long>(shown.place.line));
  out_.Write(":");
  out_.WriteNumber(static_cast<long long>(shown.place.column));
  out_.Write(": ");
  out_.Write(SeverityWord(severity));
  out_.Write(": ");
  WriteCp437(message);
  if (!category.empty()) {
    out_.Write(" [");
    out_.Write(category);
    out_.Write("]");
  }
  out_.Write("\n");

  // The line, and a caret under the place; a tab in front of the place
  // stays a tab, so that the caret stands under it on any terminal.
  const LineExcerpt excerpt = locator_.Excerpt(shown.place, span.offset, span.length);
  std::string caret;
  if (excerpt.cut_front) {
    WriteCp437("...");
    caret = "   ";
  }
  WriteCp437(excerpt.text);
  if (excerpt.cut_back) WriteCp437("...");
  out_.Write("\n");
  const uint64_t before = shown.place.column - excerpt.first_column;
  for (uint64_t i = 0; i < before && i < excerpt.text.size(); ++i)
    caret.push_back(excerpt.text[i] == '\t' ? '\t' : ' ');
  caret.push_back('^');
  for (uint64_t i = before + 1; i < before + span.length && i < excerpt.text.size(); ++i) caret.push_back('~');
  out_.Write(caret);
  out_.Write("\n");
}

void Reporter::WriteText(Severity severity, const Diagnostic& d) {
  WriteLocated(severity, d.span, d.message, CategoryName(d.category));
  for (const Note& note : d.notes) {
    if (note.span) {
      WriteLocated(Severity::kNote, *note.span, note.message, {});
    } else {
      out_.WriteVerbatim(file_name_);
      out_.Write(": ");
      out_.Write(SeverityWord(Severity::kNote));
      out_.Write(": ");
      WriteCp437(note.message);
      out_.Write("\n");
    }
  }
}

#if GW_HAVE_JSON
void Reporter::WriteJson(Severity severity, const Diagnostic& d) {
  auto place = [this](nlohmann::json& object, const Span& span) {
    const Shown shown = Locate(span);
    object["line"] = shown.place.line;
    object["column"] = shown.place.column;
    object["end_column"] = shown.end_column;
  };
  nlohmann::json object;
  object["file"] = file_name_;
  place(object, d.span);
  object["severity"] = JsonSeverity(severity);
  object["category"] = CategoryName(d.category);
  object["message"] = common::Cp437ToUtf8(d.message);
  object["suggestion"] = d.suggestion.empty() ? nlohmann::json(nullptr) : nlohmann::json(common::Cp437ToUtf8(d.suggestion));
  nlohmann::json notes = nlohmann::json::array();
  for (const Note& note : d.notes) {
    nlohmann::json n;
    n["file"] = file_name_;
    if (note.span) {
      place(n, *note.span);
    } else {
      n["line"] = nullptr;
      n["column"] = nullptr;
      n["end_column"] = nullptr;
    }
    n["message"] = common::Cp437ToUtf8(note.message);
    notes.push_back(std::move(n));
  }
  object["notes"] = std::move(notes);
  // A file name that is no UTF-8 keeps its other bytes; the rest is text
  // converted from code page 437.
  out_.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  out_.Write("\n");
}
#else
void Reporter::WriteJson(Severity severity, const Diagnostic& d) { WriteText(severity, d); }
#endif

}  // namespace grammatik
