// SPDX-License-Identifier: MIT
#include "grammatik/locator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/testing/memory_io.h"

namespace grammatik {
namespace {

// Checks LineLocator against places worked out by hand or by a plain count, on sources held in
// memory. Most tests put many searches to one locator, since what it keeps from one search steers
// the next; the order of the places is therefore part of the test. The reader is a named variable
// in each test because the locator holds a reference to it.
common::Reader ReaderOf(const std::string& text) {
  auto data = std::make_shared<const std::string>(text);
  return common::MemoryReader(data, "T.BGR");
}

TEST(LineLocator, FindsLinesAndColumnsForwardAndBack) {
  const std::string text = "ab\r\ncd\n\nxyz";
  common::Reader file = ReaderOf(text);
  LineLocator locator(file);
  const struct {
    uint64_t offset, line, column;
  } cases[] = {{0, 1, 1}, {1, 1, 2}, {4, 2, 1}, {5, 2, 2}, {7, 3, 1}, {10, 4, 3}, {2, 1, 3}, {8, 4, 1}, {99, 4, 4}};
  for (const auto& c : cases) {
    const LineColumn place = locator.Find(c.offset);
    EXPECT_EQ(place.line, c.line) << c.offset;
    EXPECT_EQ(place.column, c.column) << c.offset;
  }
  const LineColumn first = locator.Find(1);
  EXPECT_EQ(locator.Excerpt(first, 1, 1).text, "ab");
}

TEST(LineLocator, GoesBackThroughItsCheckpointsInALongFile) {
  // Lines of 100 bytes, far past the first checkpoints, so that the table
  // of checkpoints is thinned out on the way.
  std::string text;
  // 30,000,000 bytes are more than 256 checkpoints at the first spacing of 65536 can span, which
  // is 16,777,216.
  for (int i = 0; i < 300000; ++i) text += std::string(98, 'a' + i % 26) + "\r\n";
  common::Reader file = ReaderOf(text);
  LineLocator locator(file);
  for (uint64_t line : {299990u, 5u, 150000u, 150001u, 1u, 299999u, 77777u}) {
    const LineColumn place = locator.Find((line - 1) * 100 + 7);
    EXPECT_EQ(place.line, line);
    EXPECT_EQ(place.column, 8u);
    // The letter changes from line to line, so an excerpt from a neighbouring line would not
    // match.
    EXPECT_EQ(locator.Excerpt(place, (line - 1) * 100 + 7, 3).text, std::string(98, 'a' + (line - 1) % 26));
  }
}

TEST(LineLocator, ShowsAPartOfALongLine) {
  const std::string text = std::string(1000, 'x') + "HIER" + std::string(1000, 'y') + "\nz";
  common::Reader file = ReaderOf(text);
  LineLocator locator(file);
  const LineColumn place = locator.Find(1000);
  EXPECT_EQ(place.column, 1001u);
  const LineExcerpt excerpt = locator.Excerpt(place, 1000, 4);
  EXPECT_TRUE(excerpt.cut_front);
  EXPECT_TRUE(excerpt.cut_back);
  EXPECT_EQ(excerpt.text.size(), kShownBytes);
  // The excerpt begins at column 881, so the word is looked for at 1000 - 880 = 120.
  EXPECT_EQ(excerpt.text.substr(1000 - (excerpt.first_column - 1), 4), "HIER");
}

}  // namespace
}  // namespace grammatik

namespace grammatik {
namespace {

// The places of a long file in the order a check meets them, with one
// far back between each: every line and excerpt as a plain count gives it.
TEST(LineLocator, JumpsBackAndAheadThroughItsCheckpoints) {
  std::string text;
  // The lengths vary, so that a wrong line start cannot match by a regular step.
  for (int i = 0; i < 40000; ++i) text += "Zeile" + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '-') + "\r\n";
  std::vector<uint64_t> starts{0};
  // starts[n - 1] is where line n begins, and the entry after it, less 2 for CR LF, is where its
  // text ends.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(i + 1);
  common::Reader file = ReaderOf(text);
  LineLocator locator(file);
  for (uint64_t line = 100; line < 40000; line += 997) {
    for (uint64_t wanted : {line, uint64_t{3}}) {
      const uint64_t offset = starts[wanted - 1] + 2;
      const LineColumn place = locator.Find(offset);
      EXPECT_EQ(place.line, wanted);
      EXPECT_EQ(place.column, 3u);
      const std::string shown = text.substr(starts[wanted - 1], starts[wanted] - starts[wanted - 1] - 2);
      EXPECT_EQ(locator.Excerpt(place, offset, 2).text, shown) << wanted;
    }
  }
}

}  // namespace
}  // namespace grammatik
