// SPDX-License-Identifier: MIT
#include "grammatik/rule_bounds.h"

#include <algorithm>
#include <cstdint>

#include "common/writer.h"
#include "grammatik/in_memory_build.h"
#include "grammatik/wortklassen.h"
#include "syllables/rule_graph.h"
#include "translator/compiled_grammar.h"

namespace grammatik {

// Builds the grammar in memory with the word classes put in, then reads each source rule's
// syllable range off the resulting graph. A failure to load the classes or to build gives nullopt,
// with the loader's messages sent to nowhere.
std::optional<std::vector<SyllableRange>> CountRules(common::FileSystem& fs, const common::Reader& source,
                                                     const std::string& classes, int rules,
                                                     const translator::RuleTable* collected,
                                                     std::vector<SyllableRange>* alternatives) {
  int status = 0;
  common::Writer quiet = common::Writer::ToNowhere("Standardfehlerausgabe");
  const std::optional<std::string> class_rules = LoadWordClasses(fs, classes, "grammatik", quiet, false, &status);
  if (!class_rules) return std::nullopt;

  BuildInput input;
  input.word = "G";
  input.source = &source;
  input.class_rules = *class_rules;
  input.grammar_name = "G.GRA";
  input.who = "grammatik";
  input.collected = collected;
  InMemoryBuild build;
  if (!BuildInMemory(input, BuildStops{}, build)) return std::nullopt;

  const syllables::RuleGraph& graph = build.count->counted.graph;
  // Cleared only once the build has succeeded; after nullopt the caller's list is as it was.
  if (alternatives != nullptr) alternatives->clear();
  std::vector<SyllableRange> bounds;
  // A negative count cast to size_t would ask for an enormous reserve.
  bounds.reserve(static_cast<size_t>(std::max(rules, 0)));
  for (int k = 1; k <= rules; ++k) {
    const int position = translator::SourceRuleNumber(k);
    SyllableRange range;
    // A rule past the graph keeps the default range but still gets its entry, so that entry k - 1
    // stays rule k.
    if (position <= syllables::RuleCount(graph)) {
      bool first = true;
      for (uint32_t a = syllables::FirstAlternative(graph, position); a < syllables::EndAlternative(graph, position);
           ++a) {
        const syllables::AlternativeNode& alt = graph.alternatives[a];
        // The first alternative sets both ends, which keeps the default values out of the
        // comparison: 1 to 2 and 3 to 5 give 1 to 5.
        range.least = first ? alt.min : std::min(range.least, alt.min);
        range.greatest = first ? alt.max : std::max(range.greatest, alt.max);
        first = false;
        if (alternatives != nullptr) alternatives->push_back({alt.min, alt.max});
      }
    }
    bounds.push_back(range);
  }
  return bounds;
}

}  // namespace grammatik
