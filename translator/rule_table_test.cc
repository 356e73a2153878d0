// SPDX-License-Identifier: MIT
#include "translator/rule_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "translator/testing/reference.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;
using testing::ReferenceAddRule;
using testing::ReferenceRuleNumber;
using testing::TokenOf;

// A rule table and the names that the in-order search holds it against.
struct Rules {
  // On the heap because the table is large: 4096 slots, each with a 24-byte key and a number, take
  // over 100 KB. The constructor enters the word classes, so no ClearRules is needed first.
  std::unique_ptr<RuleTable> table = std::make_unique<RuleTable>();
  std::vector<std::string> names;
};

// Adds the rule to both; the two agree on whether it was stored.
bool Add(Rules& rules, std::string_view name) {
  const bool stored = AddRule(*rules.table, name);
  EXPECT_EQ(stored, ReferenceAddRule(rules.names, name)) << name;
  return stored;
}

// The message goes to a console that is thrown away. An undefined name comes back as 1, the start
// rule's number, not as the 0 of FindRuleNumber.
int Resolve(const RuleTable& table, std::string_view name) {
  MemoryConsole console;
  return ResolveRuleNumber(table, TokenOf(name), console.report);
}

// The table's index finds every name as the search through the names in
// order does.
void ExpectIndexAgrees(const Rules& rules, std::string_view name) {
  EXPECT_EQ(Resolve(*rules.table, name), ReferenceRuleNumber(rules.names, name)) << name;
}

TEST(RuleTable, KeepsTwentyCharactersAndFindsTheFirstOfTwo) {
  Rules rules;
  // The second name has 25 characters.
  for (const char* name : {"SUBJEKT", "ABCDEFGHIJKLMNOPQRSTUVWXY", "SUBJEKT"})
    ASSERT_TRUE(Add(rules, name));
  // The second SUBJEKT is counted as rule 3, but its slot already holds number 10, which AddRule
  // leaves in place.
  EXPECT_EQ(rules.table->count, 3);
  // Rule k has number k + 9. The 25-character name is stored as its first 20, so those 20 find 11,
  // while the full name is too long for a key and gives 1. The 19-character prefix and SUBJEK fail
  // because a key includes the length.
  const std::pair<const char*, int> found[] = {
      {"SUBJEKT", 10},
      {"ABCDEFGHIJKLMNOPQRST", 11},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1},
      {"ABCDEFGHIJKLMNOPQRS", 1},
      {"SUBJEK", 1},
  };
  for (const auto& [name, number] : found) {
    EXPECT_EQ(Resolve(*rules.table, name), number) << name;
    ExpectIndexAgrees(rules, name);
  }
  // Both sides are emptied together, or the comparison below would hold the table against old
  // names.
  ClearRules(*rules.table);
  rules.names.clear();
  EXPECT_EQ(rules.table->count, 0);
  EXPECT_EQ(Resolve(*rules.table, "SUBJEKT"), 1);
  ExpectIndexAgrees(rules, "SUBJEKT");
}

TEST(RuleTable, HoldsTwoThousandNamesAndNoMore) {
  Rules rules;
  for (int k = 1; k <= 2000; ++k) ASSERT_TRUE(Add(rules, "R" + std::to_string(k)));
  EXPECT_FALSE(Add(rules, "R2001"));
  EXPECT_EQ(rules.table->count, 2000);
  for (int k = 1; k <= 2000; ++k) {
    // R1 has number 10, R2000 has 2009. A name whose home slot was taken lies further on, so the
    // probing is checked too.
    EXPECT_EQ(Resolve(*rules.table, "R" + std::to_string(k)), k + 9);
    ExpectIndexAgrees(rules, "R" + std::to_string(k));
  }
  EXPECT_EQ(Resolve(*rules.table, "R2001"), 1);
  ExpectIndexAgrees(rules, "R2001");
}

struct ReferenceCase {
  const char* reference;
  int number;
  std::string message;
};

TEST(ResolveRuleNumber, SourceRulesThenWordClassesThenTheStartRule) {
  Rules rules;
  for (const char* name : {"AUSSAGE", "VERB", "ABCDEFGHIJKLMNOPQRSTUVWXY", "AUSSAGE"})
    Add(rules, name);
  // AUSSAGE stays 10 although rule 4 repeats it. SUBSTANTIV_EIGENNAME has exactly 20 characters,
  // the most a key holds. SATZ gives 1 with a message because the start rule's name is not in the
  // index.
  const ReferenceCase cases[] = {
      {"AUSSAGE", 10, ""},
      {"VERB", 11, ""},  // the source rule hides the word class
      {"ABCDEFGHIJKLMNOPQRST", 12, ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1,
       Lines({"Regel ABCDEFGHIJKLMNOPQRSTUVWXY nicht definiert."})},
      {"SUBSTANTIV_SACHE", 2, ""},
      {"SUBSTANTIV_PERSON", 3, ""},
      {"SUBSTANTIV_T\x8E" "TIGKEIT", 4, ""},
      {"SUBSTANTIV_ORT", 5, ""},
      {"SUBSTANTIV_EIGENNAME", 6, ""},
      {"ADJEKTIV", 8, ""},
      {"ADVERB", 9, ""},
      {"SATZ", 1, Lines({"Regel SATZ nicht definiert."})},
      {"#", 1, Lines({"Regel # nicht definiert."})},
      {"AUSSAG", 1, Lines({"Regel AUSSAG nicht definiert."})},
  };
  for (const ReferenceCase& c : cases) {
    MemoryConsole console;
    EXPECT_EQ(ResolveRuleNumber(*rules.table, TokenOf(c.reference), console.report), c.number) << c.reference;
    EXPECT_EQ(console.Text(), c.message) << c.reference;
    ExpectIndexAgrees(rules, c.reference);
  }
}

TEST(ResolveRuleNumber, WordClassesWithoutSourceRules) {
  RuleTable rules;
  MemoryConsole console;
  // The word class answers with 7 here; in the test above a source rule VERB hid it and gave 11.
  EXPECT_EQ(ResolveRuleNumber(rules, TokenOf("VERB"), console.report), 7);
  EXPECT_EQ(console.Text(), "");
}

}  // namespace
}  // namespace translator
