// SPDX-License-Identifier: MIT
#include "grammatik/suggest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grammatik {
namespace {

// Compares EditDistance with a table of known values in both argument orders, then feeds lists of
// names to a Nearest made afresh for each case and compares the name left in best. The cases cover
// a clear winner, names too far away, ties, ties broken later, and repeated names.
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

TEST(Nearest, KeepsTheOneClosestThatIsCloseEnough) {
  // FEMININUM has two characters more than the wanted name, so its distance is 2, within the third
  // of its nine characters that may differ.
  Nearest n("FEMINUM");
  for (const char* name : {"MASKULINUM", "FEMININUM", "NEUTRUM"}) n.Consider(name);
  EXPECT_EQ(n.best, "FEMININUM");

  // XYZ shares no letter with these names: NOMINATIV may differ in three characters but differs in
  // nine.
  Nearest far("XYZ");
  for (const char* name : {"NOMINATIV", "GENITIV", "DATIV"}) far.Consider(name);
  EXPECT_EQ(far.best, "");

  // Equally near names offer none, until a nearer one comes; a name seen
  // twice is one name.
  const struct {
    const char* wanted;
    std::vector<const char*> names;
    // Empty where the tie still stands after the last name.
    const char* best;
  } ties[] = {
      {"AB", {"AC", "AD"}, ""},
      {"R2001", {"R200", "R2000", "R2002"}, ""},
      {"ABCD", {"ABCX", "ABCY", "ABCD1"}, ""},
      {"ABCDEF", {"ABCDXY", "ABCDEX", "ABCDYF"}, ""},
      {"ABCDEF", {"ABCDXY", "ABCDYX", "ABCDEX"}, "ABCDEX"},
      {"SUBJEKT", {"SUBJEKTE", "SUBJEKTE"}, "SUBJEKTE"},
  };
  for (const auto& t : ties) {
    Nearest n(t.wanted);
    // For ABCDEF, ABCDXY and ABCDYX tie at distance 2, then ABCDEX at distance 1 breaks the tie.
    for (const char* name : t.names) n.Consider(name);
    EXPECT_EQ(n.best, t.best) << t.wanted;
  }

  // The name itself is no suggestion.
  Nearest same("GENUS");
  same.Consider("GENUS");
  EXPECT_EQ(same.best, "");
}

}  // namespace
}  // namespace grammatik
