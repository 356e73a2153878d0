// SPDX-License-Identifier: MIT
// How diagnostics are shown: renderers apart from the engine that filters
// and counts them (common/diagnostics.h). The text renderer uses the form of
// compilers, FILE:LINE:COL: with the source line and a caret under the
// place; the JSON renderer writes one object per line for editors and CI.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
  void WriteLocated(Severity severity, const Span& span, const std::string& message, std::string_view category);
  /// Writes code page 437 text, converted for UTF-8.
  void WriteCp437(std::string_view text);
  /// Writes `text` in the colour `sgr` (an SGR sequence's parameters) when
  /// the text is coloured.
  void WriteColored(std::string_view sgr, std::string_view text);
  /// The file name and a place, in bold when coloured.
  void WriteWhere(const std::string& where);

  LineLocator locator_;
  std::string file_name_;
  bool utf8_;
  bool color_;
  bool summary_;
  common::Writer& out_;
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
