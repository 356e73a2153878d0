// SPDX-License-Identifier: MIT
// Test support of grammatik: the diagnostics of a check as plain records
// (kind, category, severity, place, message, suggestion, notes), the check
// of a source held in memory, and line numbers worked out plainly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/reader.h"
#include "common/testing/memory_io.h"
#include "grammatik/check.h"
#include "grammatik/diagnostic.h"
#include "translator/rule_table.h"

namespace grammatik::testing {

/// A note as the tests look at it.
struct FoundNote {
  std::optional<Span> span;
  std::string message;
};

/// A diagnostic as the tests look at it, with the diagnostic itself.
struct Found {
  explicit Found(const Diagnostic& d)
      : diagnostic(d),
        severity(d.severity()),
        category(CategoryOf(d)),
        span(d.span),
        message(d.Message()),
        suggestion(d.fixes.empty() ? std::string() : d.fixes[0].replacement) {
    for (const Note& note : d.notes) notes.push_back({note.span, note.Message()});
  }
  Diagnostic diagnostic;
  Severity severity;
  Category category;
  Span span;
  std::string message;
  std::string suggestion;
  std::vector<FoundNote> notes;
};

/// Keeps every diagnostic it is given, in order.
struct CollectingSink : DiagnosticSink {
  void Report(const Diagnostic& diagnostic) override { diagnostics.emplace_back(diagnostic); }
  std::vector<Found> diagnostics;
};

/// The diagnostics of the check of `source`; the rule table it filled goes
/// to `*rules` when given.
inline std::vector<Found> CheckText(const std::string& source, translator::RuleTable* rules = nullptr) {
  auto data = std::make_shared<const std::string>(source);
  common::Reader file = common::MemoryReader(data, "T.BGR");
  auto own = std::make_unique<translator::RuleTable>();
  CollectingSink sink;
  CheckGrammar(file, "T.BGR", rules != nullptr ? *rules : *own, sink);
  return sink.diagnostics;
}

/// The line (from 1) on which the byte at `offset` of `text` stands.
inline uint64_t LineOf(const std::string& text, uint64_t offset) {
  uint64_t line = 1;
  for (uint64_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

/// The number of errors among `diagnostics`.
inline size_t ErrorCount(const std::vector<Found>& diagnostics) {
  size_t n = 0;
  for (const Found& d : diagnostics)
    if (d.severity == Severity::kError) ++n;
  return n;
}

}  // namespace grammatik::testing
