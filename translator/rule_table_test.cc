#include "translator/rule_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace translator {
namespace {

TEST(RuleTable, KeepsTwentyCharactersAndFindsTheFirstOfTwo) {
  auto table = std::make_unique<RuleTable>();
  ASSERT_TRUE(AddRule(*table, "SUBJEKT"));
  ASSERT_TRUE(AddRule(*table, "ABCDEFGHIJKLMNOPQRSTUVWXY"));  // 25 characters
  ASSERT_TRUE(AddRule(*table, "SUBJEKT"));
  EXPECT_EQ(table->count, 3);
  EXPECT_EQ(table->names[1].view(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(FindRule(*table, "SUBJEKT"), 1);
  EXPECT_EQ(FindRule(*table, "ABCDEFGHIJKLMNOPQRST"), 2);
  EXPECT_EQ(FindRule(*table, "ABCDEFGHIJKLMNOPQRSTUVWXY"), 0);
  EXPECT_EQ(FindRule(*table, "ABCDEFGHIJKLMNOPQRS"), 0);
  EXPECT_EQ(FindRule(*table, "SUBJEK"), 0);
  ClearRules(*table);
  EXPECT_EQ(table->count, 0);
  EXPECT_EQ(FindRule(*table, "SUBJEKT"), 0);
}

TEST(RuleTable, HoldsTwoThousandNamesAndNoMore) {
  auto table = std::make_unique<RuleTable>();
  for (int k = 1; k <= 2000; ++k) ASSERT_TRUE(AddRule(*table, "R" + std::to_string(k)));
  EXPECT_FALSE(AddRule(*table, "R2001"));
  EXPECT_EQ(table->count, 2000);
  for (int k = 1; k <= 2000; ++k) EXPECT_EQ(FindRule(*table, "R" + std::to_string(k)), k);
  EXPECT_EQ(FindRule(*table, "R2001"), 0);
}

}  // namespace
}  // namespace translator
