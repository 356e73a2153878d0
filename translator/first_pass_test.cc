// SPDX-License-Identifier: MIT
#include "translator/first_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/testing/memory_filesystem.h"
#include "translator/testing/reference.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;
using testing::ReferenceRuleNumber;
using testing::TokenOf;

struct Collected {
  std::unique_ptr<RuleTable> rules = std::make_unique<RuleTable>();
  std::string console;

  /// The number that a reference to `name` resolves to; its message goes.
  int Resolve(std::string_view name) const {
    MemoryConsole dropped;
    return ResolveRuleNumber(*rules, TokenOf(name), dropped.writer);
  }
};

Collected Collect(const std::string& source) {
  common::MemoryFileSystem fs;
  fs.Set("T.BGR", source);
  Collected c;
  MemoryConsole console;
  CollectRules(fs.OpenRead("T.BGR").Take(), console.writer, *c.rules);
  c.console = console.Text();
  return c;
}

std::string Overlong(std::string_view token) {
  return Lines({"", "Fehler : ", token, "ist zu lang\x07", ""});
}

struct CollectCase {
  const char* name;
  std::string source;
  /// The names stored for the rules, in source order.
  std::vector<std::string> rules;
  std::string console;
};

TEST(CollectRules, NamesInSourceOrderAndTheMessages) {
  const std::string a100(100, 'a'), a101(101, 'a'), a200(200, 'a');
  const CollectCase cases[] = {
      {"empty source", "", {}, ""},
      {"blanks and line ends", " \r\n \r\n", {}, ""},
      {"two rules", "Gruss Anrede : 1 | # Anrede _Herr 1 1 0 0 0 #", {"GRUSS", "ANREDE"}, ""},
      {"name followed by sharp", "A # B x : 0 | #", {"A", "B"}, ""},
      {"sharp among data tokens ends the rule", "A _x 1 # 0 0 0 #", {"A", "0"}, ""},
      {"same name twice, 25 characters kept as 20",
       "ABCDEFGHIJKLMNOPQRSTUVWXY x : 0 | # ABCDEFGHIJKLMNOPQRSTUVWXY y : 0 | #",
       {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"}, ""},
      {"100 characters are fine", "A " + a100 + " #", {"A"}, ""},
      {"101 characters are too long", "A " + a101 + " #", {"A"},
       Overlong(std::string(101, 'A'))},
      {"the message shows 130 characters", "A " + a200 + " #", {"A"},
       Overlong(std::string(130, 'A'))},
      {"an overlong rule name is no error", a200 + " x : 0 | #", {std::string(20, 'A')}, ""},
      {"one message per token", "A " + a101 + " (" + a101 + " #", {"A"},
       Overlong(std::string(101, 'A')) + Overlong("(" + std::string(101, 'A')) +
           "\x07" + Lines({"Fehler Variablenname unbekannt.", std::string(101, 'A'), ""})},
      {"conditions are checked in data tokens too", "A _x (genus-m 1 0 0 0 #", {"A"},
       "\x07" + Lines({"Fehler Moeglichkeit unbekannt.", "M", ""})},
      {"rule names are not checked", "(GENUS-X x : 0 | #", {"(GENUS-X"}, ""},
      {"the end of the file inside a rule", "A x : 0 | # B y", {"A", "B"}, ""},
      {"an unclosed comment inside a rule", "A x {: 0 | #", {"A"}, ""},
      {"a comment after the last sharp", "A x : 0 | #\r\n{ Ende }\r\n", {"A"}, ""},
      {"text after byte 26 is ignored", "A x : 0 | #\r\n\x1A" "B y : 0 | #", {"A"}, ""},
      {"byte 26 inside a rule", "A x\x1A: 0 | # B y : 0 | #", {"A", "B"}, ""},
  };
  for (const CollectCase& c : cases) {
    Collected got = Collect(c.source);
    // Each stored name finds the first rule of that name.
    EXPECT_EQ(got.rules->count, static_cast<int>(c.rules.size())) << c.name;
    for (const std::string& name : c.rules)
      EXPECT_EQ(got.Resolve(name), ReferenceRuleNumber(c.rules, name)) << c.name << ": " << name;
    EXPECT_EQ(got.console, c.console) << c.name;
  }
}

TEST(CollectRules, MissingSourceIsADiskError) {
  common::MemoryFileSystem fs;
  auto rules = std::make_unique<RuleTable>();
  MemoryConsole console;
  CollectRules(fs.OpenRead("T.BGR").Take(), console.writer, *rules);
  EXPECT_EQ(console.Text(), Lines({"Diskfehler"}));
  EXPECT_EQ(rules->count, 0);
}

TEST(CollectRules, MoreRulesThanTheTableHoldsAreReportedOnce) {
  std::string source;
  for (int k = 1; k <= 2003; ++k) source += "R" + std::to_string(k) + " x : 0 | #\r\n";
  Collected got = Collect(source);
  EXPECT_EQ(got.rules->count, 2000);
  EXPECT_EQ(got.Resolve("R2000"), 2009);
  EXPECT_EQ(got.Resolve("R2001"), 1);
  EXPECT_EQ(got.console,
            Lines({"", "Fehler : mehr als 2000 Regeln; ab Regel R2001 wird keine mehr gespeichert"}));
}

}  // namespace
}  // namespace translator
