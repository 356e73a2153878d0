// SPDX-License-Identifier: MIT
#include "grammatik/testing/small_word_classes.h"

#include <string>
#include <utility>
#include <vector>

#include "translator/vocabulary.h"

namespace grammatik::testing {

// Fills names and rules in step, one entry for each name in translator::kWordClasses, so that an
// index means the same class in both lists.
WordClasses SmallWordClasses() {
  WordClasses classes;
  for (size_t c = 0; c < translator::kWordClasses.size(); ++c) {
    classes.names.emplace_back(translator::kWordClasses[c]);
    std::vector<ClassWord> words;
    if (c == 5) {
      words.push_back({"GEHT", 1, 1, {}});
    } else {
      // The class index is part of the word, which keeps words of different classes apart: class 3
      // gets W3A and W3B.
      words.push_back({"W" + std::to_string(c) + "A", 1, 1, {}});
      words.push_back({"W" + std::to_string(c) + "B", 2, 2, {}});
    }
    classes.rules.push_back(std::move(words));
  }
  return classes;
}

}  // namespace grammatik::testing
