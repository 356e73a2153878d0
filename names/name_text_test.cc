// SPDX-License-Identifier: MIT
#include "names/name_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/reader.h"
#include "common/run_error.h"
#include "common/testing/memory_io.h"

namespace names {
namespace {

common::Reader FromText(const std::string& text, common::SpanSizes spans = {}) {
  return common::MemoryReader(text, "NAMEN.TXT", std::move(spans));
}

// The whole text as one span, and spans that end inside lines, between a
// CR and its LF, and in runs of blanks.
const common::SpanSizes kSpans[] = {{}, {1}, {2}, {3, 1}};

TEST(ReadNameLine, LineEnds) {
  struct Case {
    std::string text;
    std::string first, second;  // two lines read one after the other
    int next;                   // the byte then at the read position
  } cases[] = {
      {"ANNA\rBERT\r", "ANNA", "BERT", common::kEndOfInput},
      {"ANNA\r\nBERT\r\nC", "ANNA", "BERT", 'C'},
      {"ANNA\nBERT\nCARL", "ANNA\nBERT\nCARL", "", common::kEndOfInput},  // a lone LF is a character
      {"ANNA\r\n\r\nBERT", "ANNA", "", 'B'},                 // an empty line
      {"ANNA\r\r\nBERT", "ANNA", "", 'B'},                    // only the LF right behind a CR goes
      {"ANNA\x1A" "BERT\r", "ANNA", "", 26},                  // 26 is never passed
      {"\x1A" "ANNA", "", "", 26},
      {"", "", "", common::kEndOfInput},
      {"ANNA", "ANNA", "", common::kEndOfInput},
      {"\n\rANNA", "\n", "ANNA", common::kEndOfInput},
  };
  for (const Case& c : cases) {
    for (const common::SpanSizes& spans : kSpans) {
      common::Reader r = FromText(c.text, spans);
      std::string line;
      ReadNameLine(r.cursor(), line);
      EXPECT_EQ(line, c.first) << c.text;
      ReadNameLine(r.cursor(), line);
      EXPECT_EQ(line, c.second) << c.text;
      EXPECT_EQ(r.Get(), c.next) << c.text;
    }
  }
}

TEST(ReadNameLine, KeepsTheFirst255CharactersAndDropsTheRestOfTheLine) {
  std::string text = std::string(255, 'A') + "BBBB\r\nC";
  common::Reader r = FromText(text, {100, 1});
  std::string line;
  ReadNameLine(r.cursor(), line);
  EXPECT_EQ(line, std::string(255, 'A'));
  ReadNameLine(r.cursor(), line);
  EXPECT_EQ(line, "C");
  // The drop stops at a 26 as well.
  common::Reader ended = FromText(std::string(300, 'A') + "\x1A" "B\r");
  ReadNameLine(ended.cursor(), line);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(ended.Get(), 26);
}

TEST(ReadNameLine, AFailingReadIsARunError) {
  common::Reader r = common::Reader::FromFd(::open("/dev/null", O_WRONLY), "NAMEN.TXT");
  std::string line;
  EXPECT_THROW(ReadNameLine(r.cursor(), line), common::RunError);
}

TEST(OnlyBlanksLeft, PassesOverControlBytesAndBlanks) {
  struct Case {
    std::string text;
    bool result;
    int next;  // the byte then at the read position
  } cases[] = {
      {"", true, common::kEndOfInput},
      {" \t\r\n\x01 ", true, common::kEndOfInput},
      {"  \x1A" "ANNA", true, 26},
      {"\r\n  ANNA", false, 'A'},
      {"\xFF", false, 0xFF},        // bytes above 127 are above 32
      {"!", false, '!'},
      {"\x1A", true, 26},
  };
  for (const Case& c : cases) {
    for (const common::SpanSizes& spans : kSpans) {
      common::Reader r = FromText(c.text, spans);
      EXPECT_EQ(OnlyBlanksLeft(r.cursor()), c.result) << c.text;
      EXPECT_EQ(r.Get(), c.next) << c.text;
    }
  }
}

}  // namespace
}  // namespace names
