// SPDX-License-Identifier: MIT
#include "common/run_start.h"

#include "common/base_name.h"

namespace common {

// Settles the word count before it reads a word, and returns the same base string that it put on
// the console.
std::optional<std::string> StartRun(const RunStartTexts& texts, const std::vector<std::string>& words,
                                    Writer& console) {
  console.Write(texts.banner);
  // No word and several words both end here, so words[0] below exists.
  if (words.size() != 1) {
    console.Write(texts.usage);
    console.EndLine();
    console.Flush();
    return std::nullopt;
  }
  std::string base = BaseNameOf(words[0], texts.max_length);
  console.WriteVerbatim(base);
  console.Write(texts.between);
  console.WriteVerbatim(base);
  console.Write(texts.end);
  return base;
}

}  // namespace common
