// SPDX-License-Identifier: MIT
#include "syllables/driver.h"

#include <optional>
#include <string>
#include <vector>

#include "common/base_name.h"
#include "syllables/backup.h"
#include "syllables/count.h"
#include "syllables/findings.h"
#include "syllables/messages.h"
#include "syllables/rewrite.h"

namespace syllables {

std::optional<std::string> StartRun(const std::vector<std::string>& words, common::Writer& console) {
  console.Write(kBanner);
  if (words.size() != 1) {
    console.Write(kUsage);
    console.EndLine();
    console.Flush();
    return std::nullopt;
  }
  std::string base = common::BaseNameOf(words[0], kMaxBaseNameLength);
  console.WriteVerbatim(base);
  console.Write(".GRA  -->  ");
  console.WriteVerbatim(base);
  console.Write(".GRA");
  return base;
}

int RunSilben(const std::vector<std::string>& words, common::FileSystem& fs,
              common::Writer& console, std::vector<std::string>& hints) {
  const std::optional<std::string> start = StartRun(words, console);
  if (!start) return 0;
  const std::string& base = *start;
  console.EndLine();
  // A console that cannot be written stops the run before any file is
  // touched.
  console.Flush();

  std::optional<GrammarFiles> files = OpenGrammar(base, fs);
  if (!files) {
    WriteFinding(Finding{FindingKind::kDiskError}, console);
    return 0;
  }
  // The count that CountGrammarBytes makes in memory, its findings written
  // as they come and the hints kept for the end.
  ConsoleFindings findings(console);
  const CountedGraph counted = CountGrammar(files->input, findings);
  hints = HintLines(findings.hints, files->grammar);
  RewriteGrammar(*files, counted.graph, fs, console);
  files->input.Close();
  return 0;
}

}  // namespace syllables
