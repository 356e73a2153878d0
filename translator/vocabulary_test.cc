// SPDX-License-Identifier: MIT
#include "translator/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace translator {
namespace {

// Checks that the fixed tables are well formed, with no empty variable name and no text over 15
// characters, and then pins single entries by index, so that a moved row or a changed spelling is
// noticed.
TEST(Vocabulary, TablesHoldTheSpellingsInUse) {
  EXPECT_EQ(kWordClasses[2], "SUBSTANTIV_T\x8E" "TIGKEIT");
  int longest = 0;
  for (const AttributeVariable& v : kAttributeTable) {
    // The condition check compares first characters: no name is empty.
    EXPECT_FALSE(v.name.empty());
    longest = std::max(longest, static_cast<int>(v.name.size()));
    for (size_t i = 0; i < kAttributeValueSlots; ++i) {
      // GENUS has three values: slots 0 to 2 must be filled and 3 to 14 empty.
      EXPECT_EQ(v.values[i].empty(), i >= v.value_count) << v.name << " " << i;
      longest = std::max(longest, static_cast<int>(v.values[i].size()));
    }
  }
  EXPECT_LE(longest, 15);
  EXPECT_EQ(kAttributeTable[11].name, "ERG\x8E" "NZUNGART");
  EXPECT_EQ(kAttributeTable[28].name, "BESTART");
  EXPECT_EQ(kAttributeTable[28].values[1], "ART");
  EXPECT_EQ(kAttributeTable[28].values[7], "ART");
  EXPECT_EQ(kAttributeTable[38].name, "RELSATZ");
}

}  // namespace
}  // namespace translator
