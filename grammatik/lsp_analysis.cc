// SPDX-License-Identifier: MIT
#include "grammatik/lsp_analysis.h"

#include <memory>
#include <string_view>

#include "common/reader.h"
#include "common/run_error.h"
#include "grammatik/check.h"
#include "grammatik/lsp_server.h"
#include "grammatik/rule_bounds.h"
#include "translator/rule_table.h"

namespace grammatik {
namespace {

struct Keeper : DiagnosticSink {
  explicit Keeper(std::vector<Diagnostic>& out) : out(out) {}
  void Report(const Diagnostic& d) override { out.push_back(d); }
  std::vector<Diagnostic>& out;
};

}  // namespace

Analysis Analyse(const TextDocument& document) {
  Analysis a;
  a.version = document.version();
  a.text = ToCp437(document.text());
  // Advice that names the file (a conversion command) names its path.
  const std::string name = PathOfFileUri(document.uri()).value_or(document.uri());
  common::Reader file = common::Reader::FromBytes(a.text.bytes, name);
  auto rules = std::make_unique<translator::RuleTable>();
  Keeper keeper(a.diagnostics);
  // The check counts what the grammar's arrays will hold, which then take
  // their room at once rather than growing with copies.
  translator::SourceGrammarSizes sizes;
  CheckGrammar(file, name, *rules, keeper, nullptr, &sizes);
  a.grammar = translator::ReadSourceGrammar(a.text.bytes, *rules, sizes);
  a.has_errors = !a.text.unmapped.empty();
  for (const Diagnostic& d : a.diagnostics)
    if (d.severity() == Severity::kError) a.has_errors = true;
  a.rule_table = std::move(rules);
  return a;
}

std::optional<SyllableCounts> CountSyllables(const Analysis& analysis, common::FileSystem& fs,
                                             const std::string& classes) {
  if (analysis.has_errors) return std::nullopt;
  const common::Reader source =
      common::Reader::FromBytes(analysis.text.bytes, "G.BGR");
  SyllableCounts counts;
  std::optional<std::vector<SyllableRange>> rules;
  try {
    rules = CountRules(fs, source, classes, static_cast<int>(analysis.grammar.rules.size()), analysis.rule_table.get(),
                       &counts.alternatives);
  } catch (const common::RunError&) {
    // The word-class file failed as it was read: no counts, as when it is
    // missing.
    return std::nullopt;
  }
  if (!rules) return std::nullopt;
  counts.rules = std::move(*rules);
  // Each source alternative is one alternative of the compiled grammar; a
  // count that disagrees shows no alternative rather than wrong ones.
  if (counts.alternatives.size() != analysis.grammar.alternatives.size()) counts.alternatives.clear();
  return counts;
}

}  // namespace grammatik
