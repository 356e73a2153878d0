// SPDX-License-Identifier: MIT
// The checks that need sources too large for a case file: more rules than
// silben and umsetzen hold.
#include "grammatik/check.h"

#include <gtest/gtest.h>

#include <string>

#include "grammatik/testing/collect.h"

namespace grammatik {
namespace {

// `count` rules, each referring to the next, the last a word.
std::string Chain(int count) {
  std::string text;
  for (int i = 1; i < count; ++i) text += "R" + std::to_string(i) + " R" + std::to_string(i + 1) + " : 0 0 #\r\n";
  return text + "R" + std::to_string(count) + " _a 1 1 0 0 0 #\r\n";
}

TEST(CheckGrammar, TellsOfMoreRulesThanSilbenAndUmsetzenHold) {
  const struct {
    int rules;
    std::vector<std::string> at;
  } cases[] = {
      {991, {}},
      {992, {"R992"}},
      {2001, {"R992", "R2001"}},
  };
  for (const auto& c : cases) {
    const std::string source = Chain(c.rules);
    std::vector<std::string> at;
    for (const testing::Found& d : testing::CheckText(source))
      if (d.category == Category::kRegelzahl) at.push_back(source.substr(d.span.offset, d.span.length));
    EXPECT_EQ(at, c.at) << c.rules;
  }
}

}  // namespace
}  // namespace grammatik
