// SPDX-License-Identifier: MIT
#include "grammatik/report.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "common/console.h"
#include "common/printable.h"

namespace grammatik {
namespace {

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

std::unique_ptr<common::DiagnosticRenderer> RendererOf(const common::Reader& file, std::string file_name,
                                                       const ReportOptions& options, common::Writer& out) {
  if (options.format == Format::kJson)
    return std::make_unique<JsonRenderer>(file, std::move(file_name), out);
  return std::make_unique<TextRenderer>(file, std::move(file_name), options.utf8, out);
}

}  // namespace

Reporter::Reporter(const common::Reader& file, std::string file_name, const ReportOptions& options,
                   common::Writer& out)
    : renderer_(RendererOf(file, std::move(file_name), options, out)), engine_(*renderer_, options.filter) {}

TextRenderer::TextRenderer(const common::Reader& file, std::string file_name, bool utf8, common::Writer& out)
    : locator_(file), file_name_(std::move(file_name)), utf8_(utf8), out_(out) {}

void TextRenderer::WriteCp437(std::string_view text) {
  if (utf8_)
    out_.Write(common::Cp437ToUtf8(text));
  else
    out_.Write(text);
}

void TextRenderer::WriteLocated(Severity severity, const Span& span, const std::string& message,
                                std::string_view category) {
  const LineColumn place = locator_.Find(span.offset);
  out_.WriteVerbatim(common::Printable(file_name_));
  out_.Write(":");
  out_.WriteNumber(static_cast<long long>(place.line));
  out_.Write(":");
  out_.WriteNumber(static_cast<long long>(place.column));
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
  const LineExcerpt excerpt = locator_.Excerpt(place, span.offset, span.length);
  std::string caret;
  if (excerpt.cut_front) {
    WriteCp437("...");
    caret = "   ";
  }
  WriteCp437(excerpt.text);
  if (excerpt.cut_back) WriteCp437("...");
  out_.Write("\n");
  const uint64_t before = place.column - excerpt.first_column;
  for (uint64_t i = 0; i < before && i < excerpt.text.size(); ++i)
    caret.push_back(excerpt.text[i] == '\t' ? '\t' : ' ');
  caret.push_back('^');
  for (uint64_t i = before + 1; i < before + span.length && i < excerpt.text.size(); ++i) caret.push_back('~');
  out_.Write(caret);
  out_.Write("\n");
}

void TextRenderer::Render(const Diagnostic& d, Severity shown) {
  WriteLocated(shown, d.span, d.Message(), d.category());
  for (const Note& note : d.notes) {
    if (note.span) {
      WriteLocated(Severity::kNote, *note.span, note.Message(), {});
    } else {
      out_.WriteVerbatim(common::Printable(file_name_));
      out_.Write(": ");
      out_.Write(SeverityWord(Severity::kNote));
      out_.Write(": ");
      WriteCp437(note.Message());
      out_.Write("\n");
    }
  }
}

JsonRenderer::JsonRenderer(const common::Reader& file, std::string file_name, common::Writer& out)
    : locator_(file), file_name_(std::move(file_name)), out_(out) {}

void JsonRenderer::Render(const Diagnostic& d, Severity shown) {
  auto place = [this](nlohmann::json& object, const Span& span) {
    const LineColumn at = locator_.Find(span.offset);
    object["line"] = at.line;
    object["column"] = at.column;
    object["end_column"] = at.column + span.length;
  };
  nlohmann::json object;
  object["version"] = kJsonVersion;
  object["file"] = file_name_;
  place(object, d.span);
  object["severity"] = JsonSeverity(shown);
  object["id"] = d.kind->id;
  object["category"] = d.category();
  object["message"] = common::Cp437ToUtf8(d.Message());
  object["suggestion"] =
      d.fixes.empty() ? nlohmann::json(nullptr) : nlohmann::json(common::Cp437ToUtf8(d.fixes[0].replacement));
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
    n["id"] = note.kind->id;
    n["message"] = common::Cp437ToUtf8(note.Message());
    notes.push_back(std::move(n));
  }
  object["notes"] = std::move(notes);
  // A file name that is no UTF-8 keeps its other bytes; the rest is text
  // converted from code page 437.
  out_.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  out_.Write("\n");
}

}  // namespace grammatik
