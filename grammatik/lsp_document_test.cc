// SPDX-License-Identifier: MIT
#include "grammatik/lsp_document.h"

#include <gtest/gtest.h>

#include <string>

namespace grammatik {
namespace {

constexpr PositionEncoding kUtf8 = PositionEncoding::kUtf8;
constexpr PositionEncoding kUtf16 = PositionEncoding::kUtf16;

// ä (2 bytes, 1 unit), ß (2, 1), 😀 (4 bytes, 2 units), then "X".
const std::string kWide = "\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80X";

TEST(TextDocument, PositionsCountInTheEncodingNegotiated) {
  const TextDocument doc("u", "grammatik", 1, "ab\n" + kWide + "\n");
  const uint64_t x = 3 + 8;  // the X
  EXPECT_EQ(doc.PositionOf(x, kUtf8), (Position{1, 8}));
  EXPECT_EQ(doc.PositionOf(x, kUtf16), (Position{1, 4}));
  EXPECT_EQ(doc.OffsetOf({1, 8}, kUtf8), x);
  EXPECT_EQ(doc.OffsetOf({1, 4}, kUtf16), x);
  // The X is character 3 + 3 of the text.
  EXPECT_EQ(doc.CharacterOf(x), 6u);
  EXPECT_EQ(doc.PositionOfCharacter(6, kUtf16), (Position{1, 4}));
  EXPECT_EQ(doc.PositionOfCharacter(6, kUtf8), (Position{1, 8}));
  // Inside the astral character: its start.
  EXPECT_EQ(doc.OffsetOf({1, 3}, kUtf16), 3u + 4);
  EXPECT_EQ(doc.OffsetOf({1, 6}, kUtf8), 3u + 4);
}

TEST(TextDocument, LinesEndAtCrLfAndCrLf) {
  const TextDocument doc("u", "grammatik", 1, "a\rb\nc\r\nd");
  ASSERT_EQ(doc.line_count(), 4u);
  const struct {
    uint64_t offset;
    Position position;
  } cases[] = {{0, {0, 0}}, {1, {0, 1}}, {2, {1, 0}}, {4, {2, 0}}, {5, {2, 1}}, {6, {2, 1}}, {7, {3, 0}}, {8, {3, 1}}};
  for (const auto& c : cases) EXPECT_EQ(doc.PositionOf(c.offset, kUtf16), c.position) << c.offset;
  // Past the end of a line: the line's end, before its CR LF.
  EXPECT_EQ(doc.OffsetOf({2, 99}, kUtf16), 5u);
  // Past the last line: the end of the text.
  EXPECT_EQ(doc.OffsetOf({9, 0}, kUtf16), 8u);
  // The LF of a CR LF is a character of its own for the code page 437
  // text, and lies at the line's end.
  EXPECT_EQ(doc.PositionOfCharacter(6, kUtf16), (Position{2, 1}));
}

TEST(TextDocument, IncrementalChangesInBothEncodings) {
  for (const PositionEncoding encoding : {kUtf8, kUtf16}) {
    TextDocument doc("u", "grammatik", 1, kWide + "\nzwei\r\n");
    const uint32_t x = encoding == kUtf8 ? 8 : 4;
    doc.Replace({{0, x}, {0, x + 1}}, "Y\xC3\xB6", encoding);
    doc.Replace({{1, 0}, {1, 4}}, "drei\nvier", encoding);
    EXPECT_EQ(doc.text(), "\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80Y\xC3\xB6\ndrei\nvier\r\n");
    EXPECT_EQ(doc.line_count(), 4u);
    // An edit across a line end, and a range given end first.
    doc.Replace({{2, 0}, {1, 2}}, "", encoding);
    EXPECT_EQ(doc.text(), "\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80Y\xC3\xB6\ndrvier\r\n");
  }
}

}  // namespace
}  // namespace grammatik
