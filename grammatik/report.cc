// SPDX-License-Identifier: MIT
#include "grammatik/report.h"

#include <charconv>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/console.h"
#include "common/printable.h"

namespace grammatik {
namespace {

// Turns diagnostics into compiler-style text, JSON lines or one SARIF log. Reporter makes the one
// renderer that the options name and hands it to the engine, to which it passes Report and Finish
// on. The text renderer collects its output in text_ and sends it out in stretches, because the
// file name goes straight to the writer; the JSON renderer writes one line per Render. The SARIF
// renderer writes nothing before Finish, so a caller that leaves Finish out gets no log, and in
// text it loses the line of counts.
std::string_view JsonSeverity(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  // Reached for a value that no case names, which then counts as an error.
  return "error";
}

// The name is taken by value and moved into the one renderer that is made. The options beyond the
// format matter to the text renderer alone.
std::unique_ptr<common::DiagnosticRenderer> RendererOf(const common::Reader& file, std::string file_name,
                                                       const ReportOptions& options, common::Writer& out) {
  if (options.format == Format::kJson)
    return std::make_unique<JsonRenderer>(file, std::move(file_name), out);
  if (options.format == Format::kSarif)
    return std::make_unique<SarifRenderer>(file, std::move(file_name), out);
  return std::make_unique<TextRenderer>(file, std::move(file_name), options, out);
}

// The colours of compilers, as SGR parameters.
constexpr std::string_view kCaretColor = "01;32";

std::string_view ColorOf(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "01;31";
    case Severity::kWarning:
      return "01;35";
    case Severity::kNote:
      return "01;36";
  }
  return "01;31";
}

// "1 Warnung", "2 Warnungen"; "Fehler" either way.
std::string Counted(uint64_t n, std::string_view one, std::string_view more) {
  // Only 1 takes the singular; 0 would read "0 Warnungen".
  return std::to_string(n) + " " + std::string(n == 1 ? one : more);
}

}  // namespace

// The engine is built from *renderer_, which works because renderer_ is declared before engine_
// and so is initialised first. The renderers keep a reference to `out`, which must outlive the
// Reporter.
Reporter::Reporter(const common::Reader& file, std::string file_name, const ReportOptions& options,
                   common::Writer& out)
    : renderer_(RendererOf(file, std::move(file_name), options, out)), engine_(*renderer_, options.filter) {}

std::string CountsLine(const common::DiagnosticCounts& counts) {
  // Only what there is: "3 Fehler", "1 Warnung", "3 Fehler und 1 Warnung".
  std::string line;
  if (counts.errors > 0) line = Counted(counts.errors, "Fehler", "Fehler");
  if (counts.errors > 0 && counts.warnings > 0) line += " und ";
  if (counts.warnings > 0) line += Counted(counts.warnings, "Warnung", "Warnungen");
  // For 21 errors, 1 dropped and a limit of 20 this adds "; nach 20 Fehlern abgebrochen
  // (-fmax-errors=20), 1 weitere nicht gezeigt". The plural handed over here is the dative that
  // "nach" asks for.
  if (counts.dropped > 0)
    line += "; nach " + Counted(counts.max_errors, "Fehler", "Fehlern") + " abgebrochen (-fmax-errors=" +
            std::to_string(counts.max_errors) + "), " + std::to_string(counts.dropped) + " weitere nicht gezeigt";
  return line;
}

// The parameter is moved from first, so shown_name_ has to be made from the member. That relies on
// file_name_ being declared before shown_name_.
TextRenderer::TextRenderer(const common::Reader& file, std::string file_name, const ReportOptions& options,
                           common::Writer& out)
    : locator_(file),
      file_name_(std::move(file_name)),
      shown_name_(common::Printable(file_name_)),
      utf8_(options.utf8),
      color_(options.color),
      summary_(options.summary),
      out_(out) {}

void TextRenderer::WritePut() {
  out_.Write(text_);
  text_.clear();
}

// After the colour comes ESC[K, which clears the rest of the line in the attributes now in force.
void TextRenderer::ColorOn(std::string_view sgr) {
  if (!color_) return;
  text_.append("\x1b[");
  text_.append(sgr);
  text_.append("m\x1b[K");
}

void TextRenderer::ColorOff() {
  // An SGR sequence without parameters resets every attribute, so colours do not nest: ending an
  // inner one would end the outer one too.
  if (color_) text_.append("\x1b[m\x1b[K");
}

void TextRenderer::PutColored(std::string_view sgr, std::string_view text) {
  ColorOn(sgr);
  text_.append(text);
  ColorOff();
}

void TextRenderer::PutName() {
  ColorOn("01");
  // The name bypasses text_, so whatever was put before it, the bold sequence included, has to go
  // out first or it would land behind the name.
  WritePut();
  out_.WriteVerbatim(shown_name_);
}

void TextRenderer::Finish(const common::DiagnosticCounts& counts) {
  // With no errors and no warnings CountsLine could have nothing to say, and the line would be a
  // bare file name.
  if (!summary_ || counts.errors + counts.warnings == 0) return;
  PutName();
  text_.append(":");
  ColorOff();
  text_.append(" ");
  text_.append(CountsLine(counts));
  text_.append("\n");
  WritePut();
}

void TextRenderer::PutCp437(std::string_view text) {
  if (utf8_)
    common::AppendCp437AsUtf8(text_, text);
  else
    text_.append(text);
}

void TextRenderer::PutMessage(std::string_view format, const std::vector<std::string>& arguments) {
  // The conversion goes byte by byte: the pieces converted one by one give
  // the message converted.
  common::FormatPieces(format, arguments, [this](std::string_view piece) { PutCp437(piece); });
}

// The colon takes the colour of the word; the blank after it is left to the caller.
void TextRenderer::PutSeverity(Severity severity) {
  ColorOn(ColorOf(severity));
  text_.append(SeverityWord(severity));
  text_.push_back(':');
  ColorOff();
}

namespace {

// Appends `n` in decimal.
void AppendNumber(std::string& text, uint64_t n) {
  // The largest uint64_t, 18446744073709551615, has 20 digits, so to_chars cannot run out of room.
  // It writes no terminator; the end pointer gives the length.
  char digits[20];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), n);
  text.append(digits, end.ptr);
}

}  // namespace

void TextRenderer::PutLocated(Severity severity, const Span& span, std::string_view format,
                              const std::vector<std::string>& arguments, std::string_view category) {
  // Found once and used twice, for the numbers in the heading and for cutting the excerpt, so that
  // both speak of the same place.
  const LineColumn place = locator_.Find(span.offset);
  PutName();
  text_.push_back(':');
  AppendNumber(text_, place.line);
  text_.push_back(':');
  AppendNumber(text_, place.column);
  text_.push_back(':');
  ColorOff();
  text_.push_back(' ');
  PutSeverity(severity);
  text_.push_back(' ');
  PutMessage(format, arguments);
  // Notes pass an empty category and get no brackets.
  if (!category.empty()) {
    text_.append(" [");
    PutColored(ColorOf(severity), category);
    text_.append("]");
  }
  text_.push_back('\n');

  // The line, and a caret under the place; a tab in front of the place
  // stays a tab, so that the caret stands under it on any terminal.
  locator_.Excerpt(place, span.offset, span.length, excerpt_);
  const LineExcerpt& excerpt = excerpt_;
  if (excerpt.cut_front) PutCp437("...");
  PutCp437(excerpt.text);
  if (excerpt.cut_back) PutCp437("...");
  text_.push_back('\n');
  // Three blanks match the width of the "..." in front of the excerpt, which keeps the caret line
  // aligned.
  if (excerpt.cut_front) text_.append("   ");
  // How many characters of the excerpt stand in front of the place. With column 7 and an excerpt
  // that starts at column 1 this is 6: six blanks, then the caret under the seventh character. The
  // subtraction is unsigned, so the excerpt must not start behind the place.
  const uint64_t before = place.column - excerpt.first_column;
  for (uint64_t i = 0; i < before && i < excerpt.text.size(); ++i)
    text_.push_back(excerpt.text[i] == '\t' ? '\t' : ' ');
  ColorOn(kCaretColor);
  text_.push_back('^');
  // The caret covers the first character of the span, the tildes the others: a span of 4 with 6
  // characters before it gives i = 7, 8, 9, three tildes. A length of 0 or 1 leaves the caret
  // alone, and the underline stops where the excerpt ends.
  for (uint64_t i = before + 1; i < before + span.length && i < excerpt.text.size(); ++i) text_.push_back('~');
  ColorOff();
  text_.push_back('\n');
}

void TextRenderer::PutUnlocated(std::string_view format, const std::vector<std::string>& arguments) {
  PutName();
  text_.push_back(':');
  ColorOff();
  text_.push_back(' ');
  PutSeverity(Severity::kNote);
  text_.push_back(' ');
  PutMessage(format, arguments);
  text_.push_back('\n');
}

// Uses the severity handed in, not the kind's own, because the filter can make an error of a
// warning. Notes stay notes whatever their diagnostic became.
void TextRenderer::Render(const Diagnostic& d, Severity shown) {
  PutLocated(shown, d.span, d.kind->format, d.arguments, d.category());
  for (const Note& note : d.notes) {
    if (note.span)
      PutLocated(Severity::kNote, *note.span, note.kind->format, note.arguments, {});
    else
      PutUnlocated(note.kind->format, note.arguments);
  }
  // What follows the last file name is still in text_ here.
  WritePut();
}

JsonRenderer::JsonRenderer(const common::Reader& file, std::string file_name, common::Writer& out)
    : locator_(file), file_name_(std::move(file_name)), out_(out) {}

void JsonRenderer::Render(const Diagnostic& d, Severity shown) {
  // Sets the three place fields of an object. The end column is the one just past the span,
  // counted along the starting line: column 7 and length 4 give 11.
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
  // Repeats the replacement of the first fix. Without fixes the key stays and holds null.
  object["suggestion"] =
      d.fixes.empty() ? nlohmann::json(nullptr) : nlohmann::json(common::Cp437ToUtf8(d.fixes[0].replacement));
  // Made an array from the start, as a default json value is null and an empty list would print as
  // null instead of [].
  nlohmann::json fixes = nlohmann::json::array();
  for (const common::Fix& fix : d.fixes) {
    nlohmann::json f;
    place(f, fix.span);
    f["replacement"] = common::Cp437ToUtf8(fix.replacement);
    fixes.push_back(std::move(f));
  }
  object["fixes"] = std::move(fixes);
  nlohmann::json notes = nlohmann::json::array();
  for (const Note& note : d.notes) {
    nlohmann::json n;
    n["file"] = file_name_;
    // A note about the whole file keeps the same keys with null in them, so a reader finds the
    // same fields in both sorts of note.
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
  // An indent of -1 gives the object without line breaks, and those inside strings are escaped, so
  // this newline is what separates one object from the next.
  out_.Write("\n");
}

// The SARIF results gathered until Finish.
struct SarifRenderer::Results {
  // Starts as an empty array, so that a run without diagnostics still writes "results": [] and not
  // null.
  nlohmann::json results = nlohmann::json::array();
};

SarifRenderer::SarifRenderer(const common::Reader& file, std::string file_name, common::Writer& out)
    : locator_(file), file_name_(std::move(file_name)), out_(out), results_(std::make_unique<Results>()) {}

// Defined here, where Results is complete, because unique_ptr needs the full type to delete it.
SarifRenderer::~SarifRenderer() = default;

namespace {

// The SARIF level of a severity.
std::string_view SarifLevel(Severity severity) { return JsonSeverity(severity); }

}  // namespace

void SarifRenderer::Render(const Diagnostic& d, Severity shown) {
  // SARIF's endColumn is exclusive, and a region without endLine ends on its start line.
  const auto region = [this](const Span& span) {
    const LineColumn at = locator_.Find(span.offset);
    return nlohmann::json{{"startLine", at.line}, {"startColumn", at.column}, {"endColumn", at.column + span.length}};
  };
  const auto location = [&](const Span& span) {
    return nlohmann::json{
        {"physicalLocation", {{"artifactLocation", {{"uri", file_name_}}}, {"region", region(span)}}}};
  };
  nlohmann::json result;
  result["ruleId"] = d.kind->id;
  // A position in the rules array, which Finish fills in the order of Kinds(). The number of a
  // kind must therefore equal its index in that table.
  result["ruleIndex"] = d.kind->number;
  // The severity after filtering; it can differ from the default level that Finish writes for the
  // rule.
  result["level"] = SarifLevel(shown);
  result["message"] = {{"text", common::Cp437ToUtf8(d.Message())}};
  result["locations"] = nlohmann::json::array({location(d.span)});
  nlohmann::json related = nlohmann::json::array();
  for (const Note& note : d.notes) {
    // Without a span the related location carries nothing but its message.
    nlohmann::json n = note.span ? location(*note.span) : nlohmann::json::object();
    n["message"] = {{"text", common::Cp437ToUtf8(note.Message())}};
    related.push_back(std::move(n));
  }
  if (!related.empty()) result["relatedLocations"] = std::move(related);
  nlohmann::json fixes = nlohmann::json::array();
  for (const common::Fix& fix : d.fixes) {
    nlohmann::json replacement{{"deletedRegion", region(fix.span)},
                               {"insertedContent", {{"text", common::Cp437ToUtf8(fix.replacement)}}}};
    // Each fix becomes an entry of its own, with one change to the file and one replacement in it.
    fixes.push_back({{"artifactChanges", nlohmann::json::array({{{"artifactLocation", {{"uri", file_name_}}},
                                                                 {"replacements", {replacement}}}})}});
  }
  if (!fixes.empty()) result["fixes"] = std::move(fixes);
  results_->results.push_back(std::move(result));
}

// Lists the whole table of kinds as rules, reported or not, because ruleIndex counts through the
// whole table. The gathered results are moved into the log, so this is to be called once, after
// the last Render.
void SarifRenderer::Finish(const common::DiagnosticCounts&) {
  nlohmann::json rules = nlohmann::json::array();
  for (const common::DiagnosticKind& kind : Kinds()) {
    // The description is the message's format as it stands in the table, with no arguments filled
    // in.
    nlohmann::json rule{{"id", kind.id},
                        {"shortDescription", {{"text", common::Cp437ToUtf8(kind.format)}}},
                        {"defaultConfiguration", {{"level", SarifLevel(kind.severity)}}}};
    if (!kind.category.empty()) rule["properties"] = {{"category", kind.category}};
    rules.push_back(std::move(rule));
  }
  nlohmann::json log{
      {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
      {"version", kSarifVersion},
      {"runs", nlohmann::json::array({{{"tool", {{"driver", {{"name", "grammatik"}, {"rules", std::move(rules)}}}}},
                                       {"columnKind", "utf16CodeUnits"},
                                       {"results", std::move(results_->results)}}})}};
  // The file name goes into the log unconverted; with the replace handler a byte that is no UTF-8
  // becomes a replacement character, where dump would otherwise throw.
  out_.Write(log.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  out_.Write("\n");
}

}  // namespace grammatik
