// SPDX-License-Identifier: MIT
#include "common/decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace common {
namespace {

// Checks PutDecimal on signs, widths, fill and both ends of the long long range, where LLONG_MIN
// has no positive counterpart and takes all 20 characters.
TEST(PutDecimal, SignsWidthsAndFill) {
  struct Case {
    long long n;
    size_t width;
    char fill;
    std::string text;
  } cases[] = {
      {0, 0, ' ', "0"},
      {7, 4, ' ', "   7"},
      {2009, 4, ' ', "2009"},
      {12345, 4, ' ', "12345"},
      {-32768, 0, ' ', "-32768"},
      {-5, 4, ' ', "  -5"},
      {1, 4, '0', "0001"},
      {0, 4, '0', "0000"},
      {9999, 4, '0', "9999"},
      {LLONG_MIN, 0, ' ', "-9223372036854775808"},
      {LLONG_MAX, 0, ' ', "9223372036854775807"},
  };
  for (const Case& c : cases) {
    char buffer[kMaxDecimalLength + 8];
    // The returned end bounds the text, since PutDecimal writes no closing zero byte.
    std::string got(buffer, PutDecimal(buffer, c.n, c.width, c.fill));
    EXPECT_EQ(got, c.text) << c.n << " in " << c.width;
  }
}

}  // namespace
}  // namespace common
