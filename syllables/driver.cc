#include "syllables/driver.h"

#include <optional>

#include "common/charset.h"
#include "syllables/bounds.h"
#include "syllables/loader.h"
#include "syllables/messages.h"
#include "syllables/recursion.h"
#include "syllables/rewrite.h"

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
  console.Write(base);
  console.Write(".GRA  -->  ");
  console.Write(base);
  console.Write(".GRA");
  console.EndLine();

  std::optional<RuleGraph> graph = LoadGrammar(base, fs, console);
  if (!graph) return 0;
  std::vector<uint8_t> recursive = MarkRecursiveRules(*graph, console);
  ComputeBounds(*graph, recursive);
  RewriteGrammar(base, *graph, fs, console);
  return 0;
}

}  // namespace syllables
