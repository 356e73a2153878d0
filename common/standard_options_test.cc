// SPDX-License-Identifier: MIT
#include "common/standard_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace common {
namespace {

// Checks which command lines count as a standard option; Find puts a program name in front, so
// that argc and argv look as they do in main.
StandardOption Find(std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  return FindStandardOption(static_cast<int>(args.size()), args.data());
}

TEST(StandardOption, OnlyTheTwoWordsAloneAndSpelledSo) {
  EXPECT_EQ(Find({"--help"}), StandardOption::kHelp);
  EXPECT_EQ(Find({"--version"}), StandardOption::kVersion);
  // Near misses in case, dashes, length, spaces and number of arguments; the empty list gives argc
  // 1.
  for (const std::vector<const char*>& args :
       std::vector<std::vector<const char*>>{{}, {"--HELP"}, {"-help"}, {"--hel"}, {" --help"}, {"--help "},
                                             {"--help", "x"}, {"x", "--version"}, {"/?"}, {"-h"}, {"-V"}})
    EXPECT_EQ(Find(args), StandardOption::kNone) << (args.empty() ? "" : args[0]);
}

}  // namespace
}  // namespace common
