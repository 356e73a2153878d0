// SPDX-License-Identifier: MIT
// How diagnostics are shown: renderers apart from the engine that filters
// and counts them (common/diagnostics.h). The text renderer uses the form of
// compilers, FILE:LINE:COL: with the source line and a caret under the
// place; the JSON renderer writes one object per line for editors and CI.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostics.h"
#include "common/reader.h"
#include "common/writer.h"
#include "grammatik/diagnostic.h"
#include "grammatik/locator.h"

namespace grammatik {

/// The form of the diagnostics.
enum class Format { kText, kJson, kSarif };

/// The version of the JSON objects' layout, in their "version" field.
inline constexpr int kJsonVersion = 1;

/// What the user chose for the diagnostics.
struct ReportOptions {
  Format format = Format::kText;
  /// Categories left out, warnings made errors.
  common::DiagnosticFilter filter;
  /// The locale's character set is UTF-8: the code page 437 text is
  /// converted for it, on a terminal or not.
  bool utf8 = false;
  /// The text is coloured as compilers colour it.
  bool color = false;
  /// The text ends with a line of the counts of errors and warnings.
  bool summary = false;
};

/// The version of SARIF written.
inline constexpr char kSarifVersion[] = "2.1.0";

/// Renders diagnostics about the file that `file` reads, named `file_name`,
/// as FILE:LINE:COL: lines with the source line and a caret.
class TextRenderer final : public common::DiagnosticRenderer {
 public:
  TextRenderer(const common::Reader& file, std::string file_name, const ReportOptions& options,
               common::Writer& out);
  void Render(const Diagnostic& diagnostic, Severity shown) override;
  /// The line of the counts, when the options ask for it and there is one.
  void Finish(const common::DiagnosticCounts& counts) override;

 private:
  /// The lines of a diagnostic or note at `span`: the place, the message
  /// formed from `format` and `arguments`, the source line and the caret.
  void PutLocated(Severity severity, const Span& span, std::string_view format,
                  const std::vector<std::string>& arguments, std::string_view category);
  /// The line of a note about the whole file.
  void PutUnlocated(std::string_view format, const std::vector<std::string>& arguments);
  /// The severity's word and a colon, coloured.
  void PutSeverity(Severity severity);
  /// Puts code page 437 text, converted for UTF-8.
  void PutCp437(std::string_view text);
  /// The message of `format` with `arguments`, converted for UTF-8.
  void PutMessage(std::string_view format, const std::vector<std::string>& arguments);
  /// Puts `text` in the colour `sgr` (an SGR sequence's parameters) when
  /// the text is coloured.
  void PutColored(std::string_view sgr, std::string_view text);
  /// Begins the colour `sgr`, when the text is coloured.
  void ColorOn(std::string_view sgr);
  /// Ends a colour, when the text is coloured.
  void ColorOff();
  /// The file name, bold when coloured (ColorOff ends it after the place).
  /// The name goes out as it is (Writer::WriteVerbatim), after what was
  /// put before it.
  void PutName();
  /// Writes what was put.
  void WritePut();

  LineLocator locator_;
  std::string file_name_;
  /// The file name as it is shown.
  std::string shown_name_;
  bool utf8_;
  bool color_;
  bool summary_;
  common::Writer& out_;
  /// The text being put together, written at the file name and at the end
  /// of a diagnostic; its room is kept from one to the next, as is the
  /// excerpt's.
  std::string text_;
  LineExcerpt excerpt_;
};

/// The words of the closing line of the text, after the file name: "3
/// Fehler und 1 Warnung", and the error limit when it left some out.
std::string CountsLine(const common::DiagnosticCounts& counts);

/// Renders each diagnostic as one JSON object on a line of its own: its
/// version, file, place, severity, kind id, category, message, suggestion
/// and notes. In a build without JSON it renders text.
class JsonRenderer final : public common::DiagnosticRenderer {
 public:
  JsonRenderer(const common::Reader& file, std::string file_name, common::Writer& out);
  void Render(const Diagnostic& diagnostic, Severity shown) override;

 private:
  LineLocator locator_;
  std::string file_name_;
  common::Writer& out_;
};

/// Renders the diagnostics as one SARIF 2.1.0 log with one run, for code
/// scanning: the tool's rules are the kinds of the table, each result names
/// its kind's id as ruleId, columns count UTF-16 code units (a byte of code
/// page 437 is one), fixes are artifact changes. The log is written by
/// Finish.
class SarifRenderer final : public common::DiagnosticRenderer {
 public:
  SarifRenderer(const common::Reader& file, std::string file_name, common::Writer& out);
  ~SarifRenderer() override;
  void Render(const Diagnostic& diagnostic, Severity shown) override;
  void Finish(const common::DiagnosticCounts& counts) override;

 private:
  struct Results;
  LineLocator locator_;
  std::string file_name_;
  common::Writer& out_;
  std::unique_ptr<Results> results_;
};

/// The engine of `options` with the renderer of its format: what the
/// check's callers hand their diagnostics to.
class Reporter final : public DiagnosticSink {
 public:
  Reporter(const common::Reader& file, std::string file_name, const ReportOptions& options, common::Writer& out);

  void Report(const Diagnostic& diagnostic) override { engine_.Report(diagnostic); }
  /// Ends the output after the last diagnostic.
  void Finish() { engine_.Finish(); }

  /// Errors, warnings made errors included.
  uint64_t errors() const { return engine_.errors(); }
  /// Warnings that stayed warnings.
  uint64_t warnings() const { return engine_.warnings(); }

 private:
  std::unique_ptr<common::DiagnosticRenderer> renderer_;
  common::DiagnosticEngine engine_;
};

}  // namespace grammatik
