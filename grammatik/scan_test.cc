// SPDX-License-Identifier: MIT
#include "grammatik/scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/testing/memory_io.h"

namespace grammatik {
namespace {

// The scan of `text`, fed in pieces of `piece` bytes, so that sequences
// and comments are cut at every place.
SourceScan ScanOf(const std::string& text, size_t piece = 1) {
  SourceScanner scanner;
  for (size_t at = 0; at < text.size(); at += piece) scanner.Add(std::string_view(text).substr(at, piece));
  return scanner.Finish();
}

TEST(SourceScan, TellsUtf8OutsideCommentsFromHarmlessUtf8) {
  const struct {
    const char* name;
    std::string text;
    bool source, bom, in_comment, converts;
  } cases[] = {
      {"umlaut in a word", "R _M\xC3\xA4" "dchen 1 1 0 0 0 #", true, false, false, true},
      // iconv keeps the mark, which code page 437 lacks.
      {"byte-order mark alone", "\xEF\xBB\xBFR _a 1 1 0 0 0 #", false, true, false, false},
      {"umlaut in a comment", "{ B\xC3\xA4r } R _a 1 1 0 0 0 #", false, false, true, true},
      // \xCD\xBB pairs up, the other box-drawing bytes of code page 437 do not.
      {"code page 437 box in a comment", "{ \xC9\xCD\xCD\xBB \xBA \xC8\xCD\xCD\xBC } R _a 1 1 0 0 0 #", false,
       false, false, false},
      // STRA, then the code page 437 letters \xE1 \x84 \x81: a valid
      // sequence of token characters.
      {"code page 437 word", "R _stra\xE1\x84\x81 1 1 0 0 0 #", false, false, false, false},
      {"a character that code page 437 lacks", "R _\xE2\x82\xAC 1 1 0 0 0 #", true, false, false, false},
      {"a stray code page 437 byte too", "R _M\xC3\xA4" "dchen _\x84 1 1 0 0 0 #", true, false, false, false},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{3}, size_t{1000}}) {
      SCOPED_TRACE(c.name);
      const SourceScan scan = ScanOf(c.text, piece);
      EXPECT_EQ(scan.Utf8Source(), c.source);
      EXPECT_EQ(scan.bom, c.bom);
      EXPECT_EQ(scan.Utf8Comment(), c.in_comment);
      EXPECT_EQ(scan.ConvertsFromUtf8(), c.converts);
    }
  }
  EXPECT_EQ(ScanOf("R _M\xC3\xA4" "dchen").utf8_outside, 4u);
  EXPECT_EQ(ScanOf("R _M\xC3\xA4" "dchen").utf8_length, 2u);
}

TEST(SourceScan, FindsWindows1252BetweenLettersOutsideComments) {
  EXPECT_EQ(ScanOf("R _M\xE4" "dchen").latin1, 4u);
  EXPECT_EQ(ScanOf("R Stra\xDF" "e").latin1, 6u);
  // Box drawing in a comment, and such a byte beside a blank.
  EXPECT_FALSE(ScanOf("{ a\xC4\xC4\xC4" "b \xDA\xC4\xBF }").latin1);
  EXPECT_FALSE(ScanOf("R a \xE4 b").latin1);
  // A code page 437 token character (\xE1 is \xDF's neighbour).
  EXPECT_FALSE(ScanOf("R Stra\xE1" "e").latin1);
}

TEST(SourceScan, FindsCommentsWrittenAsIfTheyNested) {
  const SourceScan scan = ScanOf("{ a { b } c } R { d { e } f");
  ASSERT_EQ(scan.nested.size(), 1u);
  EXPECT_EQ(scan.nested[0].inner, 4u);
  EXPECT_EQ(scan.nested[0].end, 8u);
  EXPECT_EQ(scan.nested[0].stray, 12u);
  // A "{" in a comment with no "}" after it is harmless.
  EXPECT_TRUE(ScanOf("{ a { b } c").nested.empty());
  EXPECT_TRUE(ScanOf("{ a { b } { c }").nested.empty());
}

// The reading of another pass feeds the scanner each span once, in
// order, as it is taken; a part read from the same file feeds it nothing.
TEST(ScanningSource, FeedsEverySpanOnceAsTheReaderTakesIt) {
  const std::string text = "{ a { b } c } R _M\xC3\xA4" "dchen 1 1 0 0 0 #";
  SourceScanner scanner;
  common::Reader reader = common::Reader::FromSource(
      std::make_unique<ScanningSource>(common::MemoryReader(text, "T.BGR", {3, 5}), &scanner), "T.BGR");
  std::string read;
  for (int b = reader.Get(); b != common::kEndOfInput; b = reader.Get()) read.push_back(static_cast<char>(b));
  EXPECT_EQ(read, text);
  std::optional<common::Reader> part = reader.PartFrom(14);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->ReadRest(), text.substr(14));
  const SourceScan scan = scanner.Finish();
  const SourceScan whole = ScanOf(text);
  EXPECT_EQ(scan.utf8_outside, whole.utf8_outside);
  EXPECT_EQ(scan.utf8_sequences, 1u);
  ASSERT_EQ(scan.nested.size(), 1u);
  EXPECT_EQ(scan.nested[0].stray, 12u);
}

}  // namespace
}  // namespace grammatik
