// SPDX-License-Identifier: MIT
#include "translator/second_pass.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "translator/compiled_grammar.h"
#include "translator/kinds.h"
#include "translator/token_reader.h"
#include "translator/translation.h"
#include "translator/walk.h"

namespace translator {
namespace {

void ReportDiskError(common::DiagnosticSink& report) { Report(report, Kind::kDiskError, {}); }

}  // namespace

void WriteCompiledGrammar(common::Reader file, common::Writer& out, common::DiagnosticSink& report,
                          const RuleTable& rules) {
  WriteStartRule(out);
  TokenReader source = StartTokenReader(std::move(file));
  Translation translation(out, report, rules);
  WalkSource(source, translation);
  source.file.Close();
}

void TranslateGrammar(SourceFiles& files, common::FileSystem& fs, common::DiagnosticSink& report,
                      const RuleTable& rules) {
  if (!files.source) return ReportDiskError(report);
  // A target that is the source itself (a link) would replace the source.
  const common::Result<common::FileInfo> old_target = fs.Inspect(files.target);
  if (old_target && common::SameFile(*old_target, files.source_info)) return ReportDiskError(report);
  // The grammar goes into a new file, which replaces BASE.GRA whole once it
  // is complete; a run that stops before leaves the old one.
  common::Result<common::Replacement> target = fs.BeginReplace(files.target);
  if (!target) return ReportDiskError(report);

  WriteCompiledGrammar(std::move(*files.source), target->writer(), report, rules);
  fs.Finish(*target);
  if (fs.PutInPlace(*target) != 0) ReportDiskError(report);
}

}  // namespace translator
