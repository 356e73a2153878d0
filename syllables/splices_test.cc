// SPDX-License-Identifier: MIT
#include "syllables/splices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "syllables/testing/grammars.h"

namespace syllables {

// Shown by the test's failure messages.
void PrintTo(const Splice& s, std::ostream* os);
void PrintTo(const Splice& s, std::ostream* os) {
  *os << s.offset << "+" << s.length << ":" << static_cast<int>(s.kind);
}

namespace {

std::vector<Splice> All(const SpliceList& list) {
  std::vector<Splice> all;
  SpliceWalk walk(list);
  for (Splice s; walk.Next(&s);) all.push_back(s);
  return all;
}

TEST(SpliceList, GivesBackWhatWasAddedAtAnyDistanceAndLength) {
  const std::vector<Splice> splices = {
      {0, 0, SpliceKind::kMin},                     // at the very start, dropping nothing
      {0, 1, SpliceKind::kMax},                     // right behind the one before
      {127, 127, SpliceKind::kCut},                 // the last values of one byte
      {255, 32, SpliceKind::kMin},                  // a length that needs a second byte
      {300, (uint64_t{1} << 40) + 5, SpliceKind::kMax},
      {(uint64_t{1} << 41) + 1000, uint64_t{1} << 61, SpliceKind::kCut},
  };
  SpliceList list;
  for (const Splice& s : splices) list.Add(s);
  EXPECT_EQ(All(list), splices);
  EXPECT_EQ(All(SpliceList()), std::vector<Splice>{});
}

TEST(SpliceList, TheLoaderRecordsBoundsAndTheRestOfLongTokens) {
  const std::string w300(300, 'W'), d256(256, '7');
  struct Case {
    std::string text;
    std::vector<Splice> splices;
  };
  const Case cases[] = {
      // The old min and max of a sequence; a terminal has none.
      {"1 R 2 : 10 200 0 |\r\n  W 1 2 0 0 0\r\n#\r\n",
       {{8, 2, SpliceKind::kMin}, {11, 3, SpliceKind::kMax}}},
      // An overlong token anywhere loses its rest; an overlong bound goes whole.
      {"1 " + w300 + " 2 : " + d256 + " 1 0 |\r\n#\r\n",
       {{2 + 255, 45, SpliceKind::kCut}, {307, 256, SpliceKind::kMin}, {564, 1, SpliceKind::kMax}}},
      // The file ends behind the min, or before it.
      {"1 R 2 : 5", {{8, 1, SpliceKind::kMin}}},
      {"1 R 2 : ", {}},
      // Nothing behind a ^Z counts.
      {"1 R 2 : 3\x1a" "4 0 |\r\n#\r\n", {{8, 1, SpliceKind::kMin}}},
  };
  for (const Case& c : cases) EXPECT_EQ(All(testing::LoadText(c.text).splices), c.splices) << c.text;
}

}  // namespace
}  // namespace syllables
