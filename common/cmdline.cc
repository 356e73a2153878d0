// SPDX-License-Identifier: MIT
#include "common/cmdline.h"

namespace common {

// Cuts text into words at bytes of 32 and below; the argv form cuts each argument separately, so a
// word never spans two.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
    size_t start = i;
    while (i < line.size() && static_cast<unsigned char>(line[i]) > 32) ++i;
    // Trailing blanks leave nothing to take: for "a " the second round ends with start and i both
    // 2.
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

std::vector<std::string> SplitWords(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    for (std::string& w : SplitWords(std::string_view(argv[i]))) words.push_back(std::move(w));
  }
  return words;
}

}  // namespace common
