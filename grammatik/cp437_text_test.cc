// SPDX-License-Identifier: MIT
#include "grammatik/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/console.h"

namespace grammatik {
namespace {

// Checks the conversion to code page 437 by a round trip over all 256 byte values, by characters
// that have no such byte, and by text with signs of a wrong decoding. The round trip takes
// common::Cp437ToUtf8 as the inverse, so a mismatch between the two directions shows up with the
// byte value that is printed.
TEST(Cp437Text, EveryByteComesBackFromItsCharacter) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const Cp437Text text = ToCp437(common::Cp437ToUtf8(byte));
    EXPECT_EQ(text.bytes, byte) << b;
    EXPECT_TRUE(text.unmapped.empty()) << b;
  }
}

TEST(Cp437Text, CharactersOutsideBecomeQuestionMarksOneByteEach) {
  // a, ä, ß, 😀 (four UTF-8 bytes), €, b.
  const Cp437Text text = ToCp437("a\xC3\xA4\xC3\x9F\xF0\x9F\x98\x80\xE2\x82\xAC" "b");
  EXPECT_EQ(text.bytes, "a\x84\xE1??b");
  ASSERT_EQ(text.unmapped.size(), 2u);
  // Offsets count characters, not UTF-8 bytes: the emoji begins at UTF-8 byte 5 but is character
  // 3, and its four bytes give a single "?".
  EXPECT_EQ(text.unmapped[0].offset, 3u);
  EXPECT_EQ(text.unmapped[0].code_point, U'\U0001F600');
  EXPECT_EQ(text.unmapped[1].offset, 4u);
  EXPECT_EQ(text.unmapped[1].code_point, U'\u20AC');
  EXPECT_FALSE(text.decoded_wrongly);
}

TEST(Cp437Text, TellsTextDecodedWrongly) {
  struct Case {
    const char* utf8;
    uint64_t offset;
    char32_t code_point;
  };
  const Case cases[] = {
      {"ab\xEF\xBF\xBD", 2, 0xFFFD},        // a replacement character
      {"K\xC2\x81" "che", 1, 0x81},         // "Küche" read as Latin-1
      {"\xC2\x9F\xEF\xBF\xBD", 0, 0x9F},    // the first counts
  };
  for (const Case& c : cases) {
    const Cp437Text text = ToCp437(c.utf8);
    ASSERT_TRUE(text.decoded_wrongly) << c.utf8;
    EXPECT_EQ(text.first_wrong.offset, c.offset) << c.utf8;
    EXPECT_EQ(text.first_wrong.code_point, c.code_point) << c.utf8;
  }
  // The same word decoded correctly: U+00FC lies above the C1 controls (U+0080 to U+009F), so an
  // umlaut alone must not raise the flag.
  EXPECT_FALSE(ToCp437("K\xC3\xBC" "che").decoded_wrongly);
}

}  // namespace
}  // namespace grammatik
