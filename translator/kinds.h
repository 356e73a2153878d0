// SPDX-License-Identifier: MIT
// What umsetzen tells about a source: its table of kinds on the generic
// structure of common/diagnostics.h, and its console as a sink of
// diagnostics, which writes each one at once in the bytes umsetzen has
// always written. The banner and the rule count are the run's own lines,
// not diagnostics.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/writer.h"

namespace translator {

/// Every kind of umsetzen's messages.
enum class Kind : uint16_t {
  /// BASE.BGR cannot be opened.
  kNoSource,
  /// A token longer than 100 characters: %1.
  kOverlongToken,
  /// The rule %1 finds the rule table full.
  kTableFull,
  /// A condition names an unknown variable; %1 is the rest of the condition
  /// from the name on.
  kUnknownVariable,
  /// A condition names an unknown value; %1 is the rest from the value on.
  kUnknownValue,
  /// The reference %1 names no rule and no word class.
  kUndefinedRule,
  /// The end of the file cuts off rule %1.
  kCutOffRule,
  /// The source cannot be read again or the grammar not written.
  kDiskError,
  /// The source %1 looks like UTF-8 (a hint on standard error).
  kUtf8Hint,
  kCount,
};

/// The entry of `kind` in the table.
const common::DiagnosticKind& KindOf(Kind kind);

/// The whole table, in the order of Kind.
std::span<const common::DiagnosticKind> Kinds();

/// Reports the kind `kind` at `span` with `arguments` to `sink`.
void Report(common::DiagnosticSink& sink, Kind kind, common::Span span, std::vector<std::string> arguments = {});

/// Writes each diagnostic on umsetzen's console: the bytes of its format
/// with the arguments put in, each "\n" a line end (CR LF).
class ConsoleRenderer final : public common::DiagnosticRenderer {
 public:
  explicit ConsoleRenderer(common::Writer& console) : console_(console) {}
  void Render(const common::Diagnostic& diagnostic, common::Severity shown) override;

 private:
  common::Writer& console_;
};

/// umsetzen's console as the sink of its diagnostics: each one rendered at
/// once, and handed on to `also` when one is given (for a caller that keeps
/// them as data).
class Console final : public common::DiagnosticSink {
 public:
  explicit Console(common::Writer& console, common::DiagnosticSink* also = nullptr)
      : renderer_(console), engine_(renderer_), also_(also) {}
  void Report(const common::Diagnostic& diagnostic) override {
    engine_.Report(diagnostic);
    if (also_ != nullptr) also_->Report(diagnostic);
  }

 private:
  ConsoleRenderer renderer_;
  common::DiagnosticEngine engine_;
  common::DiagnosticSink* also_;
};

}  // namespace translator
