// SPDX-License-Identifier: MIT
#include "grammatik/suggest.h"

#include <gtest/gtest.h>

#include <string>

namespace grammatik {
namespace {

TEST(EditDistance, CountsInsertionsDeletionsChangesAndSwaps) {
  const struct {
    const char* a;
    const char* b;
    size_t distance;
  } cases[] = {
      {"", "", 0},          {"GENUS", "GENUS", 0},      {"", "ABC", 3},
      {"MASKULIN", "MASKULINUM", 2}, {"GENSU", "GENUS", 1}, {"KASUS", "GENUS", 3},
      {"VERBB", "VERB", 1}, {"ABC", "XYZ", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
  // Past 130 characters nothing counts.
  EXPECT_EQ(EditDistance(std::string(200, 'A'), std::string(130, 'A') + "B"), 0u);
}

TEST(Nearest, KeepsTheFirstOfTheClosestThatAreCloseEnough) {
  Nearest n("FEMINUM");
  for (const char* name : {"MASKULINUM", "FEMININUM", "NEUTRUM"}) n.Consider(name);
  EXPECT_EQ(n.best, "FEMININUM");

  Nearest far("XYZ");
  for (const char* name : {"NOMINATIV", "GENITIV", "DATIV"}) far.Consider(name);
  EXPECT_EQ(far.best, "");

  Nearest tie("AB");
  for (const char* name : {"AC", "AD"}) tie.Consider(name);
  EXPECT_EQ(tie.best, "AC");

  // The name itself is no suggestion.
  Nearest same("GENUS");
  same.Consider("GENUS");
  EXPECT_EQ(same.best, "");
}

}  // namespace
}  // namespace grammatik
