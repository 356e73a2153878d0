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
enum class Format { kText, kJson };

/// The version of the JSON objects' layout, in their "version" field.
inline constexpr int kJsonVersion = 1;

/// What the user chose for the diagnostics.
struct ReportOptions {
  Format format = Format::kText;
  /// Categories left out, warnings made errors.
  common::DiagnosticFilter filter;
  /// Standard error is a terminal that shows UTF-8: the code page 437 text
  /// is converted for it.
  bool utf8 = false;
};

/// Renders diagnostics about the file that `file` reads, named `file_name`,
/// as FILE:LINE:COL: lines with the source line and a caret.
class TextRenderer final : public common::DiagnosticRenderer {
 public:
  TextRenderer(const common::Reader& file, std::string file_name, bool utf8, common::Writer& out);
  void Render(const Diagnostic& diagnostic, Severity shown) override;

 private:
  void WriteLocated(Severity severity, const Span& span, const std::string& message, std::string_view category);
  /// Writes code page 437 text, converted for a UTF-8 terminal.
  void WriteCp437(std::string_view text);

  LineLocator locator_;
  std::string file_name_;
  bool utf8_;
  common::Writer& out_;
};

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

/// The engine of `options` with the renderer of its format: what the
/// check's callers hand their diagnostics to.
class Reporter final : public DiagnosticSink {
 public:
  Reporter(const common::Reader& file, std::string file_name, const ReportOptions& options, common::Writer& out);

  void Report(const Diagnostic& diagnostic) override { engine_.Report(diagnostic); }

  /// Errors shown, warnings made errors included.
  uint64_t errors() const { return engine_.errors(); }
  /// Warnings shown as warnings.
  uint64_t warnings() const { return engine_.warnings(); }

 private:
  std::unique_ptr<common::DiagnosticRenderer> renderer_;
  common::DiagnosticEngine engine_;
};

}  // namespace grammatik
