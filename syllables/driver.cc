#include "syllables/driver.h"

#include <memory>
#include <optional>
#include <string>

#include "common/charset.h"
#include "syllables/bounds.h"
#include "syllables/loader.h"
#include "syllables/messages.h"
#include "syllables/recursion.h"
#include "syllables/rewrite.h"
#include "syllables/threads.h"

namespace syllables {
namespace {
constexpr size_t kMaxBaseNameLength = 255;
}

int RunSilben(const std::vector<std::string>& words, common::FileSystem& fs,
              common::Writer& console) {
  console.Write(kBanner);
  if (words.size() != 1) {
    console.Write(kUsage);
    console.EndLine();
    return 0;
  }
  const std::string base = common::UpcaseAscii(words[0].substr(0, kMaxBaseNameLength));
  console.WriteVerbatim(base);
  console.Write(".GRA  -->  ");
  console.WriteVerbatim(base);
  console.Write(".GRA");
  console.EndLine();

  // What loading and the recursion check have to say is shown once the
  // grammar is known to have become the backup (or when the run stops).
  auto said = std::make_shared<std::string>();
  common::Writer notes = common::Writer::ToMemory(said, console.name());
  const auto show_notes = [&] {
    notes.Flush();
    console.Write(*said);
  };
  std::optional<LoadedGrammar> loaded = LoadGrammar(base, fs, console, notes);
  if (!loaded) return 0;
  RuleGraph& graph = loaded->graph;
  try {
    std::vector<uint8_t> recursive = MarkRecursiveRules(graph, notes);
    ComputeBounds(graph, recursive, ThreadsFor(graph.text_size));
  } catch (...) {
    if (loaded->backup->Wait()) show_notes();
    throw;
  }
  if (!loaded->backup->Wait()) {
    console.Write(kDiskError);
    console.EndLine();
    return 0;
  }
  show_notes();
  RewriteGrammar(base, graph, fs, console);
  return 0;
}

}  // namespace syllables
