/*
 * Checks the sixteen-byte block helpers against plain byte-wise results: upcasing against
 * common::UpcaseUmlaut over all 256 byte values, the bit gathering against a loop, and short loads
 * and masks against spelled-out strings.
 */
#include "names/byte_block.h"

#include <gtest/gtest.h>

#include <string>

#include "common/charset.h"

namespace names {
namespace {

std::string Bytes(Block b) { return std::string(reinterpret_cast<const char*>(&b), sizeof b); }

Block FromBytes(const std::string& s) { return LoadUpTo16(s, 0); }

TEST(ByteBlock, UpcaseAgreesWithUpcaseUmlautOnEveryByte) {
  for (int start = 0; start < 256; start += 16) {
    std::string bytes;
    for (int c = start; c < start + 16; ++c) bytes.push_back(static_cast<char>(c));
    EXPECT_EQ(Bytes(Upcase(FromBytes(bytes))), common::UpcaseUmlaut(bytes)) << start;
  }
}

TEST(ByteBlock, HighBitsNumberTheBytesFromTheFirst) {
  // The fifth case sets only bits 7 and 8, on either side of the seam between the two 64-bit
  // halves; its 0x7F bytes must add nothing.
  const std::string cases[] = {
      std::string(16, '\0'),
      std::string(16, '\xFF'),
      std::string("\xFF") + std::string(15, '\0'),
      std::string(15, '\0') + "\xFF",
      std::string(7, '\0') + "\x80\x80" + std::string(7, '\x7F'),
      "\x81" "a\x84" "b\x94" "c\x8E" "d\xE1" "e\x9A" "f\x99" "g\xFF" "h",
  };
  for (const std::string& c : cases) {
    unsigned expected = 0;
    for (size_t i = 0; i < c.size(); ++i)
      if (static_cast<unsigned char>(c[i]) >= 128) expected |= 1U << i;
    EXPECT_EQ(HighBits(FromBytes(c)), expected);
    // Called directly because with SSE2 HighBits never reaches the multiplication.
    EXPECT_EQ(HighBitsPortable(FromBytes(c)), expected);
  }
  // No bit set gives 16, so callers can use the result as a length.
  EXPECT_EQ(FirstSet(0), kBlockSize);
  EXPECT_EQ(FirstSet(1U << 15), 15u);
  EXPECT_EQ(FirstSet(0x8004), 2u);
}

TEST(ByteBlock, ShortLoadsArePaddedWithZeros) {
  EXPECT_EQ(Bytes(LoadUpTo16("ANNA", 1)), std::string("NNA") + std::string(13, '\0'));
  // An offset equal to the size is allowed and copies nothing.
  EXPECT_EQ(Bytes(LoadUpTo16("ANNA", 4)), std::string(16, '\0'));
  // 2 + 16 is exactly the size, 18: the last offset that loads without padding.
  EXPECT_EQ(Bytes(LoadUpTo16("0123456789ABCDEFGH", 2)), "23456789ABCDEFGH");
  EXPECT_EQ(Bytes(FirstBytes(0)), std::string(16, '\0'));
  EXPECT_EQ(Bytes(FirstBytes(3)), std::string(3, '\xFF') + std::string(13, '\0'));
  EXPECT_EQ(Bytes(FirstBytes(16)), std::string(16, '\xFF'));
}

}  // namespace
}  // namespace names
