// SPDX-License-Identifier: MIT
#include "common/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/memory_filesystem.h"

namespace common {
namespace {

using Lines = std::vector<std::string>;

// One bare LF between two CR LF lines is enough for true, as the last row shows, while a CR alone
// is no line end here.
TEST(Hints, LfOnlyLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    bool lf_only;
  } cases[] = {
      {"empty", "", false},
      {"one line without an end", "anna", false},
      {"CR LF", "anna\r\nma2rie\r\n", false},
      {"CR only", "anna\rma2rie\r", false},
      {"LF only", "anna\nma2rie\n", true},
      {"an LF first", "\nanna\r\n", true},
      {"CR LF, then one line with LF", "anna\r\nma2rie\nolga\r\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasLfOnlyLineEnd(c.text), c.lf_only) << c.name;
}

TEST(Hints, LinesOfEachProgram) {
  const std::string utf8_hint = "Hinweis: X.BGR scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437";
  // The literal is split before the e because a hex escape takes in every hex digit that follows
  // it.
  EXPECT_EQ(SourceHints("X.BGR", "_gr\xC3\xBC\xC3\x9F" "e 2 2\r\n"), Lines{utf8_hint});
  // The same word in single bytes: 0x81 can only continue a UTF-8 sequence, and none is open after
  // the r.
  EXPECT_EQ(SourceHints("X.BGR", "_gr\x81\xE1" "e 2 2\r\n"), Lines{});

  EXPECT_EQ(NameListHints("N.TXT", "anna\r\nma2rie\r\n"), Lines{});
  const std::string lf_hint =
      "Hinweis: die Zeilen von N.TXT enden nur mit LF, so laufen die Namen in einen Datensatz; "
      "umwandeln mit sed -i 's/$/\\r/'";
  EXPECT_EQ(NameListHints("N.TXT", "anna\nma2rie\n"), Lines{lf_hint});
  // The UTF-8 hint comes first because NameListHints starts from the lines of SourceHints and
  // appends its own.
  EXPECT_EQ(NameListHints("N.TXT", "j\xC3\xBCrgen\n"),
            (Lines{"Hinweis: N.TXT scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437", lf_hint}));
}

TEST(FirstInputKept, StartOfTheFileThatWasRead) {
  MemoryFileSystem memory;
  FirstInputKept none(memory);
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.Start(), "");

  // The first file opened is kept, as it was read: a file put under its
  // name afterwards, or a second file opened, does not count.
  memory.Set("A.TXT", "anna\r\n\x1A" "behind the end");
  memory.Set("B.TXT", "other");
  FirstInputKept fs(memory);
  // The failed open keeps no reader, so A.TXT still becomes the first file.
  EXPECT_FALSE(fs.OpenRead("MISSING.TXT"));
  ASSERT_TRUE(fs.OpenRead("A.TXT"));
  ASSERT_TRUE(fs.OpenRead("B.TXT"));
  memory.Set("A.TXT", "replaced");
  EXPECT_EQ(fs.Name(), "A.TXT");
  // Byte 0x1A is 26, where Start cuts, so the six bytes before it remain.
  EXPECT_EQ(fs.Start(), "anna\r\n");

  memory.Set("BIG.TXT", std::string(kHintScanLimit + 10, 'x'));
  FirstInputKept big(memory);
  ASSERT_TRUE(big.OpenRead("BIG.TXT"));
  // The file is ten bytes longer than the limit, and those ten are left out.
  EXPECT_EQ(big.Start().size(), kHintScanLimit);
}

}  // namespace
}  // namespace common
