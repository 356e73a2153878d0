// SPDX-License-Identifier: MIT
#include "translator/hints.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/memory_io.h"

namespace translator {
namespace {

// Checks the hint on sources held in memory: which bytes are taken from the start, that they stay
// unread, and which umlaut bytes draw the line. The reader shares ownership of the copied text, so
// it does not depend on the caller's string.
common::Reader Over(const std::string& text) {
  auto bytes = std::make_shared<const std::string>(text);
  return common::MemoryReader(bytes, "T.BGR");
}

TEST(SourceHints, TheStartOfTheSourceAsItWasRead) {
  struct Case {
    const char* name;
    std::string text;
    std::string start;
  } cases[] = {
      {"empty", "", ""},
      {"nothing from a byte 26 on", "SATZ\r\n\x1A" "behind the end", "SATZ\r\n"},
      {"at most the scan limit", std::string(kHintScanLimit + 10, 'x'), std::string(kHintScanLimit, 'x')},
  };
  for (const Case& c : cases) {
    common::Reader source = Over(c.text);
    // FirstSpan has to come before Get, which reads a byte and would shift the start.
    EXPECT_EQ(FirstSpan(source), c.start) << c.name;
    // The bytes looked at are still there for the pass.
    EXPECT_EQ(source.Get(), c.text.empty() ? common::kEndOfInput : static_cast<unsigned char>(c.text[0]))
        << c.name;
  }
}

TEST(SourceHints, AUtf8SourceIsTold) {
  // C3 BC is one two-byte UTF-8 sequence.
  EXPECT_EQ(SourceHints("MEINE.BGR", "Wer\r\n   _J\xC3\xBCrgen 2 2 0 0 0\r\n"),
            std::vector<std::string>{
                "Hinweis: MEINE.BGR scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437"});
  // The code page 437 umlaut is the lone byte 81, which cannot begin a UTF-8 sequence.
  EXPECT_TRUE(SourceHints("MEINE.BGR", "Wer\r\n   _J\x81rgen 2 2 0 0 0\r\n").empty());
}

}  // namespace
}  // namespace translator
