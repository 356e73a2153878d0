// SPDX-License-Identifier: MIT
#include "grammatik/word_classes.h"

#include <vector>

#include "grammatik/rule_lookup.h"
#include "syllables/findings.h"
#include "syllables/loader.h"
#include "translator/vocabulary.h"

namespace grammatik {

// Takes the text and then the rule graph from one open reader, and joins them into a list of words
// with syllable ranges for each class. The graph gives the ranges, and the word places are offsets
// into the text, which gives the spelling.
std::optional<WordClasses> LoadWordClasses(common::FileSystem& fs, const std::string& path, std::string* trouble) {
  std::optional<common::Reader> file = fs.OpenRead(path).Take();
  if (!file) {
    *trouble = path + " kann nicht gelesen werden";
    return std::nullopt;
  }
  WordClasses classes;
  classes.file_name = path;
  classes.text = ReadWhole(*file);
  syllables::FindingList findings;
  std::vector<syllables::WordPlace> words;
  const syllables::RuleGraph graph = syllables::ReadGrammar(*file, findings, &words);
  file->Close();
  const int rules = syllables::RuleCount(graph);
  // Both must hold: the right number of rules, and a word in every alternative. The loop ends at
  // the first alternative that is none.
  bool words_only = rules == SentenceGrammar::kClassCount;
  for (uint32_t a = 0; words_only && a < graph.alternatives.size(); ++a)
    words_only = graph.alternatives[a].terminal != 0;
  if (!words_only) {
    *trouble = path + " haelt nicht die acht Wortklassen (acht Regeln aus Woertern)";
    return std::nullopt;
  }
  // Runs on across all rules without a reset, because words is indexed by the position of the
  // alternative in the whole file. Alternatives that are not words would upset this count; the
  // check above rules them out.
  size_t word = 0;
  for (int k = 1; k <= rules; ++k) {
    // Rules count from 1, the names from 0.
    classes.names.emplace_back(translator::kWordClasses[static_cast<size_t>(k - 1)]);
    std::vector<ClassWord>& list = classes.rules.emplace_back();
    for (uint32_t a = syllables::FirstAlternative(graph, k); a < syllables::EndAlternative(graph, k); ++a, ++word) {
      const syllables::WordPlace place = words[word];
      std::string_view text = std::string_view(classes.text).substr(place.offset, place.length);
      // A marked word carries its label: "%%" and four digits.
      if (text.size() >= 6 && text.starts_with("%%")) text.remove_prefix(6);
      // The stored place still covers the label: "%%0012HAUS" gives the text HAUS but a length of
      // 10.
      list.push_back({std::string(text), graph.alternatives[a].min, graph.alternatives[a].max,
                      {place.offset, place.length}});
    }
  }
  return classes;
}

}  // namespace grammatik
