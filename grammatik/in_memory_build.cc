// SPDX-License-Identifier: MIT
#include "grammatik/in_memory_build.h"

#include <utility>

#include "grammatik/wortklassen.h"
#include "translator/driver.h"

namespace grammatik {

// Builds a grammar inside one string: BuildInMemory translates the source into it, inserts the
// word-class rules at a place judged from its head, then counts the syllables. Each step works on
// what the one before left in `build`, and a stop that gives false leaves the later steps undone.
void ReserveGrammar(InMemoryBuild& build, const common::Reader& source, std::string_view class_rules) {
  // Twice the source's size and the word classes.
  build.grammar.reserve(2 * source.Size().value_or(0) + class_rules.size());
}

bool BuildInMemory(const BuildInput& in, const BuildStops& stops, InMemoryBuild& build) {
  // umsetzen NAME.
  {
    common::Writer console = common::Writer::ToString(build.translation_console, "Standardausgabe");
    if (in.joined != nullptr) {
      in.joined->Finish(in.word, console, &build.translation_findings);
    } else {
      ReserveGrammar(build, *in.source, in.class_rules);
      translator::TranslateInMemory(in.word, *in.source, console, build.grammar, in.collected,
                                    &build.translation_findings);
    }
    // Closed before the stop below may look at translation_console.
    console.Close();
  }
  if (stops.after_translation && !stops.after_translation(build)) return false;

  // grammatik wortklassen NAME.GRA NAME.GRA.
  std::optional<size_t> at;
  const auto judge = [&](common::Writer& err) {
    at = WhereClassesGo(std::string_view(build.grammar).substr(0, kMaxHeadLength), in.grammar_name, in.who, err);
    return at.has_value();
  };
  if (stops.judge_classes) {
    if (!stops.judge_classes(judge)) return false;
  } else {
    common::Writer dropped = common::Writer::ToNowhere("Standardfehlerausgabe");
    if (!judge(dropped)) return false;
  }
  // Reads the place that `judge` stored in `at`, so a judge_classes callback must have run `judge`
  // successfully before it gives true.
  build.grammar.insert(*at, in.class_rules);

  // silben NAME.
  build.count.emplace(syllables::CountGrammarInMemory(build.grammar));
  return true;
}

}  // namespace grammatik
