// SPDX-License-Identifier: MIT
#include "common/cmdline.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Runs the argv form, and through it the text form, on small command lines; each begins with a
// program name that must not turn up among the words.
TEST(SplitWords, SplitsAtControlBytesAndBlanksAndDropsEmptyPieces) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> words;
  } cases[] = {
      {{"prog"}, {}},
      {{"prog", ""}, {}},
      {{"prog", "a b"}, {"a", "b"}},
      {{"prog", " \t\x01x\x1F", "y"}, {"x", "y"}},
      {{"prog", "b\x84r"}, {"b\x84r"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitWords(static_cast<int>(c.argv.size()), c.argv.data()), c.words);
  }
}

}  // namespace
}  // namespace common
