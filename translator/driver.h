// SPDX-License-Identifier: MIT
// The translator's run: command line, banner, the two passes, rule count.
#pragma once

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/filesystem.h"
#include "common/writer.h"
#include "translator/rule_table.h"
#include "translator/translation.h"

namespace translator {

/// The most characters of the command-line word that the base name keeps.
inline constexpr size_t kMaxBaseNameLength = 130;

/// Runs `umsetzen` with the command-line `words` on `fs`, writing to
/// `console`: translates NAME.BGR into NAME.GRA for the one word NAME.
/// Returns the exit status, 0 at every end of the run; a failing read,
/// write or close throws common::RunError. The hints on the source (see
/// SourceHints) go into `hints` when it is given; every diagnostic written
/// on the console goes to `findings` too when it is given, as data.
int RunUmsetzen(const std::vector<std::string>& words, common::FileSystem& fs,
                common::Writer& console, std::vector<std::string>* hints = nullptr,
                common::DiagnosticSink* findings = nullptr);

/// umsetzen's run on the source `source` (BASE.BGR, read from its start
/// through readers of its own; it needs a fixed size), with the compiled
/// grammar appended to `grammar` in place of BASE.GRA: the console gets what
/// RunUmsetzen writes for the one command-line word `word` when BASE.GRA can
/// be written, and every diagnostic written there goes to `findings` too
/// when it is given, as data. With `collected`, the rule table that another reading of the
/// same source filled as the first pass fills it, the first pass is not run
/// again: the caller has made sure that it has nothing to say (grammatik's
/// check, when it found no error of the first pass). A failing read throws
/// common::RunError.
void TranslateInMemory(const std::string& word, const common::Reader& source, common::Writer& console,
                       std::string& grammar, const RuleTable* collected = nullptr,
                       common::DiagnosticSink* findings = nullptr);

/// umsetzen's run into memory, as TranslateInMemory with `collected`, for a
/// caller that walks the source itself for ends of its own: handler() writes
/// the second pass as events of that walk (BothHandlers, in one WalkSource
/// over the whole source), and Finish then writes the console's text. The
/// caller's own reading of the rule names fills `rules` before the walk, as
/// the first pass fills them, and has made sure that the first pass has
/// nothing to say.
class JoinedTranslation {
 public:
  /// The compiled grammar goes to the end of `grammar`, which must outlive
  /// this, from the start rule on.
  JoinedTranslation(std::string& grammar, const RuleTable& rules);

  /// The second pass's writing, to be walked once over the source.
  Translation& handler() { return translation_; }

  /// After the walk: completes the grammar and writes on `console` what
  /// TranslateInMemory writes there for the command-line word `word`, every
  /// diagnostic written there to `findings` too when it is given.
  void Finish(const std::string& word, common::Writer& console, common::DiagnosticSink* findings = nullptr);

 private:
  const RuleTable& rules_;
  common::Writer out_;
  /// The second pass's diagnostics, for the console after the banner and
  /// the rule count.
  common::DiagnosticList messages_;
  Translation translation_;
};

}  // namespace translator
