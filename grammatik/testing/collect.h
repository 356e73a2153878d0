// SPDX-License-Identifier: MIT
// Test support of grammatik: a sink that keeps every diagnostic, the check
// of a source held in memory, and line numbers worked out plainly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/reader.h"
#include "common/testing/memory_io.h"
#include "grammatik/check.h"
#include "grammatik/diagnostic.h"
#include "translator/rule_table.h"

namespace grammatik::testing {

/// Keeps every diagnostic it is given, in order.
struct CollectingSink : DiagnosticSink {
  void Report(const Diagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
  std::vector<Diagnostic> diagnostics;
};

/// The diagnostics of the check of `source`; the rule table it filled goes
/// to `*rules` when given.
inline std::vector<Diagnostic> CheckText(const std::string& source,
                                         translator::RuleTable* rules = nullptr) {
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
inline size_t ErrorCount(const std::vector<Diagnostic>& diagnostics) {
  size_t n = 0;
  for (const Diagnostic& d : diagnostics)
    if (d.severity == Severity::kError) ++n;
  return n;
}

}  // namespace grammatik::testing
