// SPDX-License-Identifier: MIT
#include "names/options.h"

#include <gtest/gtest.h>

#include "common/cmdline.h"

namespace names {
namespace {

std::string Members(const OptionSet& set) {
  std::string out;
  for (int c = 0; c < 256; ++c)
    if (set.test(static_cast<size_t>(c))) out.push_back(static_cast<char>(c));
  return out;
}

TEST(Options, CommandLines) {
  struct Case {
    std::string line;
    std::string options;    // the members of the OptionSet
    int plain;              // PlainParameterCount
    bool valid;             // OptionsValid(D M T W, 0, 1)
    std::string first;      // the first NextParameter
  } cases[] = {
      {"", "", 0, true, ""},
      {"/t", "T", 0, true, ""},
      {"/T NAMEN", "T", 1, true, "NAMEN"},
      {"NAMEN /T", "T", 1, true, "NAMEN"},
      {"/M namen", "M", 1, true, "namen"},           // as typed, not upper-cased
      {"/DT", "D", 0, true, ""},                     // the second letter alone
      {"/", " ", 0, false, ""},                      // a bare "/" is the blank
      {"/X", "X", 0, false, ""},
      {"/\x84", "\x8E", 0, false, ""},               // /ä collects Ä
      {"/1", "1", 0, false, ""},
      {"/T /T", "T", 0, true, ""},
      {"NAMEN/T", "", 1, true, "NAMEN/T"},
      {"a b", "", 2, false, "a"},
      {"/W /M /D /T x.txt", "DMTW", 1, true, "x.txt"},
      {"\t/w\x01namen ", "W", 1, true, "namen"},     // split at every byte up to 32
  };
  for (const Case& c : cases) {
    CommandLine cl = ScanOptions(common::SplitWords(c.line));
    EXPECT_EQ(Members(cl.options), c.options) << c.line;
    EXPECT_EQ(cl.plain_parameter_count, c.plain) << c.line;
    EXPECT_EQ(OptionsValid(cl, MakeOptionSet("DMTW"), 0, 1), c.valid) << c.line;
    EXPECT_EQ(NextParameter(cl), c.first) << c.line;
  }
}

TEST(Options, NextParameterWalksPastOptionsAndStaysAtTheEnd) {
  CommandLine cl = ScanOptions({"/M", "eins", "/T", "/D", "zwei"});
  EXPECT_EQ(NextParameter(cl), "eins");
  EXPECT_EQ(NextParameter(cl), "zwei");
  EXPECT_EQ(NextParameter(cl), "");
  EXPECT_EQ(NextParameter(cl), "");
  EXPECT_EQ(cl.parameter_cursor, 6u);
}

TEST(Options, ValidityBoundsAndLongArguments) {
  CommandLine two = ScanOptions({"a", "b"});
  EXPECT_TRUE(OptionsValid(two, MakeOptionSet("DMTW"), 0, 2));
  EXPECT_FALSE(OptionsValid(two, MakeOptionSet("DMTW"), 3, 5));
  // Only the first 255 characters of an argument are kept.
  CommandLine long_name = ScanOptions({std::string(300, 'n')});
  EXPECT_EQ(NextParameter(long_name), std::string(255, 'n'));
}

}  // namespace
}  // namespace names
