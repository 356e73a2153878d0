// SPDX-License-Identifier: MIT
// The second pass over the grammar source: write the compiled grammar.
#pragma once

#include <optional>
#include <string>

#include "common/diagnostics.h"
#include "common/filesystem.h"
#include "common/writer.h"
#include "translator/rule_table.h"

namespace translator {

/// The files of a run, each looked up once.
struct SourceFiles {
  /// The source for the second pass, read from its start; nullopt when it
  /// could not be opened.
  std::optional<common::Reader> source;
  /// What the source is.
  common::FileInfo source_info;
  /// Where the compiled grammar goes.
  std::string target;
};

/// Reads the source again from its start and writes BASE.GRA: the start rule,
/// then every source rule under its number with references resolved through
/// `rules` and the word classes, conditions, words and data tokens copied,
/// and the marked words labelled from "%%0001" on. The grammar is written
/// into a new file that replaces BASE.GRA once it is complete. Messages on
/// the console: "Diskettenfehler" when the source cannot be read or the
/// grammar cannot be written in place of BASE.GRA, one line per undefined
/// reference, and one line when the end of the file cuts off a rule.
void TranslateGrammar(SourceFiles& files, common::FileSystem& fs, common::DiagnosticSink& report,
                      const RuleTable& rules);

/// Writes the compiled grammar of the source that `source` reads from its
/// start to `out`: what TranslateGrammar puts into BASE.GRA, with the same
/// diagnostics (undefined references, a rule cut off) to `report`. Closes
/// `source`; the caller flushes `out`.
void WriteCompiledGrammar(common::Reader source, common::Writer& out, common::DiagnosticSink& report,
                          const RuleTable& rules);

}  // namespace translator
