// SPDX-License-Identifier: MIT
#include "names/file_names.h"

#include <gtest/gtest.h>

namespace names {
namespace {

TEST(FileNames, TextAndNameFile) {
  struct Case {
    std::string typed, text, name_file;
  } cases[] = {
      {"namen", "NAMEN.TXT", "NAMEN.NAM"},
      {"namen.lst", "NAMEN.LST", "NAMEN.NAM"},
      {"a.b", "A.B", "A.NAM"},
      {"..\\namen", "..\\NAMEN", "AMEN.NAM"},          // four characters from the first "."
      {"", ".TXT", ".NAM"},                            // an empty answer
      {"x.", "X.", "X.NAM"},
      {"liste.txt.alt", "LISTE.TXT.ALT", "LISTE.ALT.NAM"},  // what follows the four stays
      {"m\x84" "dchen", "M\x8E" "DCHEN.TXT", "M\x8E" "DCHEN.NAM"},
      {"namen.nam", "NAMEN.NAM", "NAMEN.NAM"},         // the same file: the driver refuses it
      {"sub/b\x81" "cher.txt", "SUB/B\x9A" "CHER.TXT", "SUB/B\x9A" "CHER.NAM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFileName(c.typed), c.text) << c.typed;
    EXPECT_EQ(NameFileName(c.text), c.name_file) << c.typed;
  }
}

TEST(FileNames, BothNamesAreKeptTo100Characters) {
  // ".TXT" behind 98 characters keeps only ".T"; the name file then loses
  // the ".T" and keeps ".N" of its ".NAM".
  std::string text = TextFileName(std::string(98, 'a'));
  EXPECT_EQ(text, std::string(98, 'A') + ".T");
  EXPECT_EQ(NameFileName(text), std::string(98, 'A') + ".N");
  EXPECT_EQ(TextFileName(std::string(120, 'b')), std::string(100, 'B'));
  EXPECT_EQ(TextFileName(std::string(150, 'c') + ".txt"), std::string(100, 'C'));
}

}  // namespace
}  // namespace names
