// SPDX-License-Identifier: MIT
#include "grammatik/condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammatik/testing/collect.h"

namespace grammatik {
namespace {

// Each fault as "COLUMN:SUGGESTION" (column in the token, from 0).
std::vector<std::string> FaultsOf(const std::string& token) {
  testing::CollectingSink sink;
  // The offset of 100 is not 0 on purpose of the check: a span that left it out would give a wrong
  // column below.
  CheckConditionToken(token, 100, false, sink);
  std::vector<std::string> faults;
  for (const testing::Found& d : sink.diagnostics) {
    // These hold for every fault of every case, so the table need not repeat them.
    EXPECT_EQ(d.category, Category::kBedingung);
    EXPECT_EQ(d.severity, Severity::kError);
    EXPECT_GE(d.span.length, 1u);
    faults.push_back(std::to_string(d.span.offset - 100) + ":" + d.suggestion);
  }
  return faults;
}

TEST(CheckConditionToken, FindsEveryFaultOfEveryPart) {
  // Columns count from the "(": in "(GENUS-MASKULIN" the name fills 1 to 5, the "-" is 6 and the
  // value starts at 7. Nothing after the colon means that no fix is offered.
  const struct {
    const char* token;
    std::vector<std::string> faults;
  } cases[] = {
      {"(GENUS-MASKULINUM", {}},
      {"(GENUS-MASKULINUM+FEMININUM,KASUS-NOMINATIV+AKKUSATIV", {}},
      {"(GENUS", {}},
      {"(GENUS,KASUS-DATIV", {}},
      {"(GENUS-EGAL", {}},
      {"(VORSILBE-EGAL", {}},
      {"(BESTART-ART", {}},
      {"(TEMPUS!FUTUR1", {}},
      {"(GENUS-MASKULIN", {"7:MASKULINUM"}},
      {"(GENUS-MASKULINUM+FEMINUM", {"18:FEMININUM"}},
      // Past an unknown variable the other parts are checked too.
      {"(GENUSX-MASKULINUM,KASUS-XYZ", {"1:GENUS", "25:"}},
      {"(-MASKULINUM", {"1:"}},
      {"(MASKULINUM", {"1:GENUS-MASKULINUM"}},
      {"(GENUS-DATIV", {"7:"}},
      {"(VORSILBE-ANFANG", {"10:EGAL"}},
      {"(", {"0:"}},
      {"(GENUS-MASKULINUM,", {"17:"}},
      {"(GENUS-", {"6:"}},
      {"(GENUS-+MASKULINUM", {"7:"}},
      {"(GENUS-MASKULINUM!X", {"17:"}},
      {"(GENUS-EGALX", {"7:"}},
      {"(GENUS+MASKULINUM", {"6:"}},
  };
  // Comparing whole lists also checks the number of faults and their order from left to right.
  for (const auto& c : cases) EXPECT_EQ(FaultsOf(c.token), c.faults) << c.token;
}

TEST(CheckConditionToken, TellsOfADataToken) {
  testing::CollectingSink sink;
  CheckConditionToken("(GENUS-X", 0, true, sink);
  ASSERT_EQ(sink.diagnostics.size(), 1u);
  ASSERT_EQ(sink.diagnostics[0].notes.size(), 1u);
  // The note explains the fault itself and points to no second place, so it has no span.
  EXPECT_FALSE(sink.diagnostics[0].notes[0].span);
}

}  // namespace
}  // namespace grammatik
