// SPDX-License-Identifier: MIT
#include "syllables/number.h"

#include <gtest/gtest.h>

#include <string>

namespace syllables {
namespace {

// The low 16 bits are taken before the sign is applied: 2147483647 ends in $FFFF, which is -1, and
// with a minus in front it becomes 1. Plain runs of up to 9 digits are read by ReadNumber itself,
// the others by ReadAnyNumber.
TEST(ReadNumber, TokensThatAreNumbers) {
  struct Case {
    std::string token;
    int16_t value;
  };
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {"+12", 12},
      {"-5", -5},
      {"007", 7},
      {"32767", 32767},
      {"32768", -32768},
      {"40000", -25536},  // the low 16 bits
      {"65537", 1},
      {"2147483647", -1},
      {"-2147483647", 1},
      {"00000000000000000042", 42},  // leading zeros do not count against the limit
      {"$0A", 10},
      {"$0c", 12},
      {"+$0C", 12},
      {"-$10", -16},
      {"$FFFF", -1},
      {"$10001", 1},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$0000000000FF", 255},
  };
  for (const Case& c : cases) {
    std::optional<int16_t> n = ReadNumber(c.token);
    // Stops the test here, since the next line dereferences the value.
    ASSERT_TRUE(n.has_value()) << c.token;
    EXPECT_EQ(*n, c.value) << c.token;
  }
}

// The limit applies to the digits without their sign, so "-2147483648" is refused just as
// "2147483648" is.
TEST(ReadNumber, TokensThatAreNotNumbers) {
  for (const char* token : {"", "+", "-", "$", "+$", "1A", "A1", "10,11", "1.5", "--1", "+-1",
                            "$G", "$-1", "2147483648", "-2147483648", "99999999999", "$100000000",
                            ":", "#", "(", "%%0001"}) {
    EXPECT_FALSE(ReadNumber(token).has_value()) << token;
  }
}

}  // namespace
}  // namespace syllables
