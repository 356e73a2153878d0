// SPDX-License-Identifier: MIT
#include "translator/rule_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "translator/testing/reference.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;
using testing::TokenOf;
using testing::ReferenceFindRule;
using testing::ReferenceRuleNumber;

// The table's index finds every name as the search through the entries in
// order does.
void ExpectIndexAgrees(const RuleTable& table, const std::string& name) {
  MemoryConsole console;
  const int expected = ReferenceRuleNumber(table, name);
  EXPECT_EQ(ResolveRuleNumber(table, TokenOf(name), console.writer), expected == 0 ? 1 : expected) << name;
}

TEST(RuleTable, KeepsTwentyCharactersAndFindsTheFirstOfTwo) {
  auto table = std::make_unique<RuleTable>();
  ASSERT_TRUE(AddRule(*table, "SUBJEKT"));
  ASSERT_TRUE(AddRule(*table, "ABCDEFGHIJKLMNOPQRSTUVWXY"));  // 25 characters
  ASSERT_TRUE(AddRule(*table, "SUBJEKT"));
  EXPECT_EQ(table->count, 3);
  EXPECT_EQ(table->names[1].view(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(ReferenceFindRule(*table, "SUBJEKT"), 1);
  EXPECT_EQ(ReferenceFindRule(*table, "ABCDEFGHIJKLMNOPQRST"), 2);
  EXPECT_EQ(ReferenceFindRule(*table, "ABCDEFGHIJKLMNOPQRSTUVWXY"), 0);
  EXPECT_EQ(ReferenceFindRule(*table, "ABCDEFGHIJKLMNOPQRS"), 0);
  EXPECT_EQ(ReferenceFindRule(*table, "SUBJEK"), 0);
  for (const char* name : {"SUBJEKT", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSTUVWXY",
                           "ABCDEFGHIJKLMNOPQRS", "SUBJEK"})
    ExpectIndexAgrees(*table, name);
  ClearRules(*table);
  EXPECT_EQ(table->count, 0);
  EXPECT_EQ(ReferenceFindRule(*table, "SUBJEKT"), 0);
  ExpectIndexAgrees(*table, "SUBJEKT");
}

TEST(RuleTable, HoldsTwoThousandNamesAndNoMore) {
  auto table = std::make_unique<RuleTable>();
  for (int k = 1; k <= 2000; ++k) ASSERT_TRUE(AddRule(*table, "R" + std::to_string(k)));
  EXPECT_FALSE(AddRule(*table, "R2001"));
  EXPECT_EQ(table->count, 2000);
  for (int k = 1; k <= 2000; ++k) {
    EXPECT_EQ(ReferenceFindRule(*table, "R" + std::to_string(k)), k);
    ExpectIndexAgrees(*table, "R" + std::to_string(k));
  }
  EXPECT_EQ(ReferenceFindRule(*table, "R2001"), 0);
  ExpectIndexAgrees(*table, "R2001");
}

struct ReferenceCase {
  const char* reference;
  int number;
  std::string message;
};

TEST(ResolveRuleNumber, SourceRulesThenWordClassesThenTheStartRule) {
  auto rules = std::make_unique<RuleTable>();
  for (const char* name : {"AUSSAGE", "VERB", "ABCDEFGHIJKLMNOPQRSTUVWXY", "AUSSAGE"})
    AddRule(*rules, name);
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
    EXPECT_EQ(ResolveRuleNumber(*rules, TokenOf(c.reference), console.writer), c.number) << c.reference;
    EXPECT_EQ(console.Text(), c.message) << c.reference;
    ExpectIndexAgrees(*rules, c.reference);
  }
}

TEST(ResolveRuleNumber, WordClassesWithoutSourceRules) {
  RuleTable rules;
  MemoryConsole console;
  EXPECT_EQ(ResolveRuleNumber(rules, TokenOf("VERB"), console.writer), 7);
  EXPECT_EQ(console.Text(), "");
}

}  // namespace
}  // namespace translator
