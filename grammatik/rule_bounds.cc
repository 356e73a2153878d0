// SPDX-License-Identifier: MIT
#include "grammatik/rule_bounds.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "common/writer.h"
#include "grammatik/in_memory_build.h"
#include "grammatik/wortklassen.h"
#include "syllables/rule_graph.h"
#include "translator/compiled_grammar.h"

namespace grammatik {
namespace {

// Takes what the word-class file's check writes and keeps none of it: the
// counts are left out then, and the command says nothing of them.
struct Dropped : common::WriterSink {
  size_t Write(const char*, size_t size) override { return size; }
};

}  // namespace

std::optional<std::vector<SyllableRange>> CountRules(common::FileSystem& fs, const common::Reader& source,
                                                     const std::string& classes, int rules,
                                                     const translator::RuleTable* collected) {
  int status = 0;
  common::Writer quiet = common::Writer::ToSink(std::make_unique<Dropped>(), "Standardfehlerausgabe");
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
  std::vector<SyllableRange> bounds;
  bounds.reserve(static_cast<size_t>(std::max(rules, 0)));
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
