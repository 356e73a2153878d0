// SPDX-License-Identifier: MIT
#include "common/bytes16.h"

#include <gtest/gtest.h>

#include <string>

#include "common/charset.h"

namespace common {
namespace {

// Checks the sixteen-byte operations against byte-by-byte references. Runs of consecutive byte
// values are upcased or compared, and the results must match the table in charset.h or a mask
// built one bit at a time. The portable way of collecting high bits is held to the same numbers as
// the one chosen for the machine.
std::string Bytes(Bytes16 b) { return std::string(reinterpret_cast<const char*>(&b), sizeof b); }

// The 16 bytes from `first` on, counting up and wrapping after 255.
Bytes16 CountingFrom(int first) {
  std::string s;
  for (int i = 0; i < 16; ++i) s.push_back(static_cast<char>((first + i) % 256));
  return LoadUpTo16(s, 0);
}

TEST(Bytes16, UpcaseAgreesWithTheTableOnEveryByte) {
  for (int first = 0; first < 256; first += 16) {
    Bytes16 up = UpcaseUmlaut16(CountingFrom(first));
    for (size_t i = 0; i < kBytes16Size; ++i)
      EXPECT_EQ(up[i], UpcaseUmlautByte(static_cast<unsigned char>(first + i))) << first + i;
  }
}

TEST(Bytes16, EqualAndHighBitsFlagEveryByteValueWhereItStands) {
  for (int c = 0; c < 256; ++c) {
    for (int first : {c, (c + 1) % 256, (c + 7) % 256, (c + 15) % 256, (c + 16) % 256}) {
      Bytes16 b = CountingFrom(first);
      unsigned expected = 0;
      // The plain loop is the reference: byte i equal to c sets bit i, so a match in byte 0 alone
      // gives 1.
      for (size_t i = 0; i < kBytes16Size; ++i)
        if (b[i] == c) expected |= 1U << i;
      Bytes16 flags = Equal16(b, Splat16(static_cast<unsigned char>(c)));
      EXPECT_EQ(HighBits16(flags), expected) << c << " " << first;
      EXPECT_EQ(HighBits16Portable(flags), expected) << c << " " << first;
    }
    // The high bit of the byte itself, in every place.
    for (size_t at = 0; at < kBytes16Size; ++at) {
      Bytes16 b = Splat16(0);
      b[at] = static_cast<unsigned char>(c);
      unsigned expected = c >= 128 ? 1U << at : 0;
      EXPECT_EQ(HighBits16(b), expected) << c << " " << at;
      EXPECT_EQ(HighBits16Portable(b), expected) << c << " " << at;
    }
  }
  // No flag set must give 16, one past the last index; with bits 2 and 15 set (0x8004) the lower
  // one wins.
  EXPECT_EQ(FirstSet16(0), kBytes16Size);
  EXPECT_EQ(FirstSet16(1U << 15), 15u);
  EXPECT_EQ(FirstSet16(0x8004), 2u);
}

TEST(Bytes16, ShortLoadsArePaddedWithZeros) {
  EXPECT_EQ(Bytes(LoadUpTo16("ANNA", 1)), std::string("NNA") + std::string(13, '\0'));
  // Starting at the size itself is allowed: zero bytes are copied and the padding remains.
  EXPECT_EQ(Bytes(LoadUpTo16("ANNA", 4)), std::string(16, '\0'));
  // 2 + 16 equals the size of 18, the last start that still loads sixteen bytes directly.
  EXPECT_EQ(Bytes(LoadUpTo16("0123456789ABCDEFGH", 2)), "23456789ABCDEFGH");
  EXPECT_EQ(Bytes(FirstBytes16(0)), std::string(16, '\0'));
  EXPECT_EQ(Bytes(FirstBytes16(3)), std::string(3, '\xFF') + std::string(13, '\0'));
  EXPECT_EQ(Bytes(FirstBytes16(16)), std::string(16, '\xFF'));
}

}  // namespace
}  // namespace common
