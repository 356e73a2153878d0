// SPDX-License-Identifier: MIT
#include "common/charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace common {
namespace {

// Checks the code page 437 class and case rules against expectations spelled out apart from the
// table. Two tests walk all 256 byte values, two use sample strings, and together they hold the
// umlaut rule and the ASCII rule apart.
TEST(TokenCharSet, HoldsExactlyTheListedBytes) {
  std::string expected = "!#$%&(+,-.:^_|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "abcdefghijklmnopqrstuvwxyz\x81\x84\x8E\x94\x99\x9A\xE1";
  std::string members;
  for (int c = 0; c < 256; ++c)
    if (IsTokenChar(static_cast<unsigned char>(c))) members.push_back(static_cast<char>(c));
  std::string sorted = expected;
  // The members come out in byte order, the list does not (':' stands before the digits).
  // Comparing as unsigned keeps 129 and up last even where char is signed.
  std::sort(sorted.begin(), sorted.end(),
            [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
  EXPECT_EQ(members, sorted);
}

TEST(Upcase, UmlautAndAsciiRules) {
  // Literals are split after an escape such as \xE1 because a following hex digit, here e, would
  // be read as part of it.
  struct Case {
    std::string in, umlaut, ascii;
  } cases[] = {
      {"abcxyz", "ABCXYZ", "ABCXYZ"},
      {"stra\xE1" "e", "STRA\xE1" "E", "STRA\xE1" "E"},              // ß stays
      {"t\x84tigkeit", "T\x8ETIGKEIT", "T\x84TIGKEIT"},               // ä
      {"\x94l \x81" "ber", "\x99L \x9A" "BER", "\x94L \x81" "BER"},      // ö ü
      {"\x8E\x99\x9A 123 /t", "\x8E\x99\x9A 123 /T", "\x8E\x99\x9A 123 /T"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpcaseUmlaut(c.in), c.umlaut) << c.in;
    EXPECT_EQ(UpcaseAscii(c.in), c.ascii) << c.in;
  }
}

TEST(Upcase, EveryOtherByteStays) {
  for (int c = 0; c < 256; ++c) {
    const unsigned char b = static_cast<unsigned char>(c);
    const bool small = c >= 'a' && c <= 'z';
    // Raised letters lie 32 lower, so 'a' (97) gives 65; a capital such as 142 falls through to
    // itself.
    const int umlaut = small ? c - 32 : c == 132 ? 142 : c == 148 ? 153 : c == 129 ? 154 : c;
    EXPECT_EQ(UpcaseUmlautByte(b), umlaut) << c;
    EXPECT_EQ(UpcaseAsciiByte(b), small ? c - 32 : c) << c;
  }
}

TEST(EqualIgnoringAsciiCase, OnlyAsciiLettersMatchAcrossCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"UTF-8", "utf-8", true},
      {"Grammar.BGR", "gRAMMAR.bgr", true},
      {"", "", true},
      {"utf8", "utf-8", false},         // lengths differ
      {"utf8", "utf", false},
      {"B\x84R", "b\x84r", true},      // the umlaut itself stays
      {"B\x8ER", "b\x84r", false},     // Ä and ä are not one letter here
      {"@", "`", false},                // the bytes beside A-Z and a-z,
      {"[", "{", false},                // 32 apart as the letters are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    // Swapping the two sides must not change the answer.
    EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace common
