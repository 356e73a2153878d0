// SPDX-License-Identifier: MIT
#include "names/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace names {
namespace {

using Lines = std::vector<std::string>;

// Each text goes to LfJoinsNames directly, so `whole` is set by hand. The two long names sit on
// either side of the 255-byte limit: 1 + 253 letters put the LF at byte 255 and cut off the B, so
// no text stands behind the LF; with one letter less the B is byte 255 and the names join.
TEST(NameListHints, AnLfThatRunsTwoNamesIntoOneRecord) {
  struct Case {
    const char* name;
    std::string text;
    bool whole;
    bool joined;
  } cases[] = {
      {"empty", "", true, false},
      {"one line without an end", "anna", true, false},
      {"CR LF", "anna\r\nma2rie\r\n", true, false},
      {"CR only", "anna\rma2rie\r", true, false},
      {"LF only", "anna\nma2rie\n", true, true},
      {"CR LF, then one line with LF", "anna\r\nma2rie\nolga\r\n", true, true},
      {"blanks behind the LF", "anna\n \tbert\r\n", true, true},
      // The reading passes over the bytes up to 32 between two lines.
      {"an empty line ended by LF", "ANNA\r\n\nBERT\r\n", true, false},
      {"blank lines of LF, blanks and tabs", "ANNA\r\n \n\t\n\nBERT\r\n", true, false},
      {"an LF at the end of a name", "ANNA\n\r\nBERT\r\n", true, false},
      {"an LF in front of the only name", "\nanna\r\n", true, false},
      // A line that is no name line gives a record only as the last one.
      {"an LF in a line that is dropped", "#x\ny\r\nANNA\r\n", true, false},
      {"an LF in the last line, no name line", "ANNA\r\n#x\ny\r\n", true, true},
      {"LF only, the first line no name line", "# liste\nanna\nbert\n", true, true},
      // Where the bytes end before the text does, such a line may be
      // dropped: nothing is said; a name line gives its record all the same.
      {"the start of a longer text, no name line", "# liste\nanna\nbert\n", false, false},
      {"the start of a longer text, a name line", "anna\nbert\n", false, true},
      // A line keeps its first 255 characters; the rest is never read.
      {"a name past the kept characters", "A" + std::string(253, 'x') + "\nB\r\n", true, false},
      {"a name within the kept characters", "A" + std::string(252, 'x') + "\nB\r\n", true, true},
  };
  // The case's name is printed on failure, since the texts hold control bytes and long runs.
  for (const Case& c : cases) {
    EXPECT_EQ(LfJoinsNames(ListStart{"N.TXT", c.text, c.whole}), c.joined) << c.name;
  }
}

// A 26 decides `whole` by its place alone, whatever the size says: at offset 65536 it directly
// follows the kept bytes and gives true, at 65537 one unseen byte lies between and gives false.
// Without a 26 the span must fit the limit and equal the known size; nullopt equals no length, so
// an unknown size gives false.
TEST(NameListHints, TheStartOfTheFirstSpan) {
  struct Case {
    const char* name;
    std::string span;
    std::optional<uint64_t> size;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"the whole file", "anna\r\n", 6, "anna\r\n", true},
      {"the start of a longer file", "anna\r\n", 100, "anna\r\n", false},
      {"a file of unknown size", "anna\r\n", std::nullopt, "anna\r\n", false},
      {"a 26 ends the text", "anna\r\n\x1A" "bert\r\n", 100, "anna\r\n", true},
      {"an empty file", "", 0, "", true},
      {"more than the hints look at", std::string(kHintScanLimit + 10, 'x'), kHintScanLimit + 10,
       std::string(kHintScanLimit, 'x'), false},
      {"a 26 past what the hints look at", std::string(kHintScanLimit, 'x') + "\x1A", kHintScanLimit + 1,
       std::string(kHintScanLimit, 'x'), true},
      {"a 26 further on", std::string(kHintScanLimit + 1, 'x') + "\x1A", kHintScanLimit + 2,
       std::string(kHintScanLimit, 'x'), false},
  };
  for (const Case& c : cases) {
    ListStart start = ListStartOf("N.TXT", c.span, c.size);
    EXPECT_EQ(start.name, "N.TXT") << c.name;
    EXPECT_EQ(start.bytes, c.bytes) << c.name;
    EXPECT_EQ(start.whole, c.whole) << c.name;
  }
}

// The hints are compared as full strings, so a changed wording in NameListHints must be changed
// here too.
TEST(NameListHints, Lines) {
  const std::string utf8_hint = "Hinweis: N.TXT scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437";
  // The doubled backslashes leave single ones in the hint. Its pattern takes off the CRs already
  // there before adding one, so a line ended by CR LF keeps a single CR.
  const std::string lf_hint =
      "Hinweis: die Zeilen von N.TXT enden nur mit LF, so laufen die Namen in einen Datensatz; "
      "umwandeln mit sed -i 's/\\r*$/\\r/'";
  // A default ListStart is what stays when the conversion read nothing; it must give no hint with
  // an empty file name.
  EXPECT_EQ(NameListHints(ListStart{}), Lines{});
  // A lone byte 81 is no UTF-8 sequence, unlike C3 BC below.
  EXPECT_EQ(NameListHints(ListStart{"N.TXT", "anna\r\nj\x81rgen\r\n", true}), Lines{});
  EXPECT_EQ(NameListHints(ListStart{"N.TXT", "anna\nma2rie\n", true}), Lines{lf_hint});
  EXPECT_EQ(NameListHints(ListStart{"N.TXT", "j\xC3\xBCrgen\r\n", true}), Lines{utf8_hint});
  // Both traps at once give both hints, UTF-8 first. The parentheses keep the macro from splitting
  // its arguments at the comma inside the braces.
  EXPECT_EQ(NameListHints(ListStart{"N.TXT", "anna\nj\xC3\xBCrgen\n", true}), (Lines{utf8_hint, lf_hint}));
}

}  // namespace
}  // namespace names
