// SPDX-License-Identifier: MIT
#include "syllables/driver.h"

#include <optional>
#include <string>
#include <vector>

#include "common/base_name.h"
#include "syllables/backup.h"
#include "syllables/bounds.h"
#include "syllables/hints.h"
#include "syllables/loader.h"
#include "syllables/messages.h"
#include "syllables/recursion.h"
#include "syllables/rewrite.h"

namespace syllables {
namespace {
constexpr common::BaseNameBanner kStart{kBanner, kMaxBaseNameLength, ".GRA", ".GRA"};
}  // namespace

int RunSilben(const std::vector<std::string>& words, common::FileSystem& fs,
              common::Writer& console, std::vector<std::string>& hints) {
  const std::optional<std::string> start = common::StartWithBaseName(kStart, words, console);
  if (!start) return 0;
  const std::string& base = *start;
  console.EndLine();
  // A console that cannot be written stops the run before any file is
  // touched.
  console.Flush();

  std::optional<GrammarFiles> files = OpenGrammar(base, fs);
  if (!files) {
    console.Write(kDiskError);
    console.EndLine();
    return 0;
  }
  RuleGraph graph = ReadGrammar(files->input, console);
  hints = GrammarHints(files->grammar, graph.first_misnumbered);
  const std::vector<uint8_t> recursive = MarkRecursiveRules(graph, console);
  ComputeBounds(graph, recursive);
  RewriteGrammar(*files, graph, fs, console);
  files->input.Close();
  return 0;
}

}  // namespace syllables
