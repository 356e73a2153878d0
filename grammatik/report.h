// SPDX-License-Identifier: MIT
// How diagnostics are shown: in the form compilers use, with the source
// line and a caret under the place, or one JSON object per line for
// editors and CI. Categories can be silenced, and warnings made errors.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "common/reader.h"
#include "common/writer.h"
#include "grammatik/diagnostic.h"
#include "grammatik/locator.h"

namespace grammatik {

/// The form of the diagnostics.
enum class Format { kText, kJson };

/// What the user chose for the diagnostics.
struct ReportOptions {
  Format format = Format::kText;
  /// Warnings count, and are shown, as errors.
  bool warnings_are_errors = false;
  /// Categories whose diagnostics are left out, by their position in
  /// kCategories.
  std::bitset<kCategories.size()> silenced;
  /// Standard error is a terminal that shows UTF-8: the code page 437 text
  /// is converted for it.
  bool utf8 = false;
};

/// Shows each diagnostic on `out` as it comes and counts them.
class Reporter : public DiagnosticSink {
 public:
  /// Diagnostics about the file that `file` reads, named `file_name`.
  Reporter(const common::Reader& file, std::string file_name, const ReportOptions& options,
           common::Writer& out);

  void Report(const Diagnostic& diagnostic) override;

  /// Errors shown, warnings made errors included.
  uint64_t errors() const { return errors_; }
  /// Warnings shown as warnings.
  uint64_t warnings() const { return warnings_; }

 private:
  /// Where a place is, for showing.
  struct Shown {
    LineColumn place;
    uint64_t end_column = 0;
  };
  Shown Locate(const Span& span);
  void WriteText(Severity severity, const Diagnostic& diagnostic);
  void WriteLocated(Severity severity, const Span& span, const std::string& message,
                    std::string_view category);
  void WriteJson(Severity severity, const Diagnostic& diagnostic);
  /// Writes code page 437 text, converted for a UTF-8 terminal.
  void WriteCp437(std::string_view text);

  LineLocator locator_;
  std::string file_name_;
  ReportOptions options_;
  common::Writer& out_;
  uint64_t errors_ = 0;
  uint64_t warnings_ = 0;
};

}  // namespace grammatik
