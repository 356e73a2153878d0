// SPDX-License-Identifier: MIT
#include "grammatik/rule_bounds.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "common/diagnostics.h"
#include "common/writer.h"
#include "grammatik/commands.h"
#include "grammatik/wortklassen.h"
#include "syllables/bounds.h"
#include "syllables/loader.h"
#include "syllables/recursion.h"
#include "syllables/rule_graph.h"
#include "translator/compiled_grammar.h"
#include "translator/first_pass.h"
#include "translator/rule_table.h"
#include "translator/second_pass.h"

namespace grammatik {
namespace {

// Takes what a step writes on its console and keeps none of it: the
// source has no error, and the steps' messages are the check's business.
struct Dropped : common::WriterSink {
  size_t Write(const char*, size_t size) override { return size; }
};

common::Writer Quiet() { return common::Writer::ToSink(std::make_unique<Dropped>(), "Konsole"); }

// A folder made for one run and removed, with what is left in it, at the
// end of its scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/grammatik-graph-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = std::move(pattern);
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    for (const std::string& file : files_) unlink(file.c_str());
    rmdir(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  /// Empty when the folder could not be made.
  const std::string& path() const { return path_; }
  /// The path of `name` in the folder, to be removed with it.
  std::string File(const std::string& name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

}  // namespace

std::optional<std::vector<SyllableRange>> CountRules(common::FileSystem& fs, const common::Reader& source,
                                                     const common::FileInfo& source_info,
                                                     const std::string& classes, int rules) {
  ScratchFolder scratch;
  if (scratch.path().empty()) return std::nullopt;
  const std::string grammar = scratch.File("G.GRA");

  // umsetzen's two passes, into the scratch folder.
  {
    common::DiagnosticList findings;
    auto table = std::make_unique<translator::RuleTable>();
    translator::CollectRules(source.PartFrom(0), findings, *table);
    translator::SourceFiles files;
    files.source = source.PartFrom(0);
    files.source_info = source_info;
    files.target = grammar;
    translator::TranslateGrammar(files, fs, findings, *table);
  }
  // The word classes.
  {
    common::Writer err = Quiet();
    if (InsertWordClasses(fs, grammar, grammar, classes, "grammatik graph", err) != kExitClean) return std::nullopt;
  }
  // silben's loading, recursion check and bounds.
  std::optional<common::Reader> file = fs.OpenRead(grammar).Take();
  if (!file) return std::nullopt;
  common::Writer console = Quiet();
  syllables::RuleGraph graph = syllables::ReadGrammar(*file, console);
  file->Close();
  const std::vector<uint8_t> recursive = syllables::MarkRecursiveRules(graph, console);
  syllables::ComputeBounds(graph, recursive);

  std::vector<SyllableRange> bounds;
  for (int k = 1; k <= rules; ++k) {
    const int position = translator::SourceRuleNumber(k);
    SyllableRange range;
    if (position <= syllables::RuleCount(graph)) {
      bool first = true;
      for (uint32_t a = syllables::FirstAlternative(graph, position); a < syllables::EndAlternative(graph, position);
           ++a) {
        const syllables::AlternativeNode& alt = graph.alternatives[a];
        range.least = first ? alt.min : std::min(range.least, alt.min);
        range.greatest = first ? alt.max : std::max(range.greatest, alt.max);
        first = false;
      }
    }
    bounds.push_back(range);
  }
  return bounds;
}

}  // namespace grammatik
