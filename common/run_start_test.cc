// SPDX-License-Identifier: MIT
#include "common/run_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

// Runs StartRun over a table of command lines and compares both the console bytes and the returned
// name with the expected ones.
TEST(StartRun, WritesTheFilesOfOneWordOrTheUsage) {
  // The limit of 4 cuts "abcdef" to four bytes, which the console then shows as ABCD twice.
  const RunStartTexts texts{"Prog : ", "Parameter", ".IN  -->  ", ".OUT", 4};
  const struct {
    const char* name;
    std::vector<std::string> words;
    std::string console;
    std::optional<std::string> base;
  } cases[] = {
      // The line stays open for what the run says next.
      {"one word", {"abcdef"}, "Prog : ABCD.IN  -->  ABCD.OUT", "ABCD"},
      {"no word", {}, "Prog : Parameter\r\n", std::nullopt},
      {"two words", {"a", "b"}, "Prog : Parameter\r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    std::string console;
    Writer w = Writer::ToString(console, "Standardausgabe");
    const std::optional<std::string> base = StartRun(texts, c.words, w);
    // StartRun does not flush after a single word, so the text must be flushed before the string
    // is compared.
    w.Flush();
    EXPECT_EQ(console, c.console) << c.name;
    EXPECT_EQ(base, c.base) << c.name;
  }
}

}  // namespace
}  // namespace common
