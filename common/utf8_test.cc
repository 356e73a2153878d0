// SPDX-License-Identifier: MIT
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace common {
namespace {

// Runs a table of short texts through FirstUtf8Sequence and compares the byte offset it returns,
// or nullopt. The rejected texts each break one rule of the scan, while the cut-off ones show that
// an unfinished end neither counts as a sequence nor spoils an earlier one.
TEST(Utf8, FirstSequenceOfAUtf8Text) {
  struct Case {
    const char* name;
    std::string text;
    // Counted in bytes from 0: "_gr" fills 0 to 2, so the first umlaut is at 3.
    std::optional<size_t> first;
  } cases[] = {
      {"empty", "", std::nullopt},
      {"plain ASCII", "Satz\r\n   _der 1 1 0 0 0\r\n", std::nullopt},
      {"umlauts in UTF-8", "_gr\xC3\xBC\xC3\x9F" "e 2 2", 3},
      {"umlauts in code page 437", "_gr\x81\xE1" "e 2 2 _m\x84" "dchen", std::nullopt},
      {"a four-byte sequence", "x \xF0\x9F\x98\x80 y", 2},
      {"a lone continuation byte after a good sequence", "\xC3\xBC \x84", std::nullopt},
      {"an overlong form", "\xC0\xAF \xC3\xBC", std::nullopt},
      {"an overlong three-byte form", "\xE0\x80\xAF", std::nullopt},
      {"a surrogate", "\xED\xA0\x80", std::nullopt},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"a sequence short of its continuation", "\xC3\x41", std::nullopt},
      {"a good sequence and one cut off at the end", "\xC3\xBC abc \xE2\x82", 0},
      {"only a sequence cut off at the end", "abc \xE2\x82", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstUtf8Sequence(c.text), c.first) << c.name;
}

}  // namespace
}  // namespace common
