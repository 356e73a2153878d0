// SPDX-License-Identifier: MIT
#include "syllables/scanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/testing/memory_io.h"
#include "syllables/testing/grammars.h"

namespace syllables {
namespace {

// The tokens of `text`, and the offset where the scan ended.
struct Scan {
  std::vector<std::string> tokens;
  uint64_t end = 0;
};

Scan ScanAll(const std::string& text, common::SpanSizes spans = {}) {
  common::Reader in = common::MemoryReader(text, "T", std::move(spans));
  Scanner s;
  Scan result;
  StartScan(s, in.cursor());
  while (s.length > 0) {
    result.tokens.emplace_back(s.Token());
    ScanToken(s);
  }
  // Once the input has ended every call gives the empty token again.
  ScanToken(s);
  EXPECT_EQ(s.length, 0u);
  result.end = ScanOffset(s);
  return result;
}

using Tokens = std::vector<std::string>;

TEST(Scanner, SplitsAtEverySeparatorAndKeepsCase) {
  struct Case {
    std::string text;
    Tokens tokens;
  };
  const Case cases[] = {
      {"   1 SATZ 10 : 0 0 0 |\r\n#\r\n", {"1", "SATZ", "10", ":", "0", "0", "0", "|", "#"}},
      {"ab;c)d*e/f=g", {"ab", "c", "d", "e", "f", "g"}},
      {"( GENUS-MASKULINUM+FEMININUM,X!y", {"(", "GENUS-MASKULINUM+FEMININUM,X!y"}},
      {"%%0001DER $0A +12 x.y", {"%%0001DER", "$0A", "+12", "x.y"}},
      {"{kein Kommentar}", {"kein", "Kommentar"}},
      {"STRA\xe1" "E T\x8eTIG \x84\x94\x81\x99\x9a", {"STRA\xe1" "E", "T\x8eTIG", "\x84\x94\x81\x99\x9a"}},
      {"a\xe9" "b", {"a", "b"}},  // 233 is no token character
      {"X", {"X"}},
      {"", {}},
      {" \r\n\t", {}},
  };
  for (const Case& c : cases) {
    Scan scan = ScanAll(c.text);
    EXPECT_EQ(scan.tokens, c.tokens) << c.text;
    EXPECT_EQ(scan.end, c.text.size()) << c.text;
  }
}

TEST(Scanner, EndOfFileMarkEndsTheInput) {
  Scan scan = ScanAll("A B\x1a" "C D\r\n");
  EXPECT_EQ(scan.tokens, (Tokens{"A", "B"}));
  EXPECT_EQ(scan.end, 3u);
  scan = ScanAll("A \x1a");
  EXPECT_EQ(scan.tokens, (Tokens{"A"}));
  EXPECT_EQ(scan.end, 2u);
}

TEST(Scanner, CutsTokensAt255Characters) {
  std::string run(300, 'W');
  Scan scan = ScanAll(run + " X");
  ASSERT_EQ(scan.tokens.size(), 2u);
  EXPECT_EQ(scan.tokens[0], std::string(255, 'W'));
  EXPECT_EQ(scan.tokens[1], "X");
}

// The tokens that a plain split of `text`, byte by byte, gives; `runs` and
// `offsets` get each token's full length and place.
Scan PlainSplit(const std::string& text, std::vector<uint64_t>* runs, std::vector<uint64_t>* offsets) {
  Scan result;
  size_t i = 0;
  const size_t end = std::min(text.find('\x1a'), text.size());
  while (i < end) {
    const bool token = common::IsTokenChar(static_cast<unsigned char>(text[i]));
    size_t j = i;
    while (j < end && common::IsTokenChar(static_cast<unsigned char>(text[j])) == token) ++j;
    if (token) {
      result.tokens.push_back(text.substr(i, std::min(j - i, kMaxTokenLength)));
      runs->push_back(j - i);
      offsets->push_back(i);
    }
    i = j;
  }
  result.end = end;
  return result;
}

// The scanner finds tokens in the reader's buffer; on a file of many buffer
// loads, tokens of every length cross their borders, and it must still
// split as the plain split does.
TEST(Scanner, SplitsAsByteByByteAcrossBlocksAndBufferLoads) {
  const char* const separators[] = {" ", "\r\n", "            ", ";", "\xe9", "\t\t"};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < 400000) {
      const int kind = std::uniform_int_distribution<int>(0, 99)(random);
      const size_t length = kind < 90 ? std::uniform_int_distribution<size_t>(1, 70)(random)
                            : kind < 99 ? std::uniform_int_distribution<size_t>(200, 700)(random)
                                        : std::uniform_int_distribution<size_t>(60000, 140000)(random);
      text += std::string(length, "AZ09:#|(\x81"[std::uniform_int_distribution<int>(0, 8)(random)]);
      text += separators[std::uniform_int_distribution<int>(0, 5)(random)];
    }
    if (seed % 2 == 0) text += std::string(3000, 'Q') + "\x1a" + "AFTER THE END";
    std::vector<uint64_t> runs, offsets;
    const Scan want = PlainSplit(text, &runs, &offsets);

    common::Reader in = testing::FileReader(text);
    Scanner s;
    Scan got;
    StartScan(s, in.cursor());
    for (size_t k = 0; s.length > 0; ++k) {
      got.tokens.emplace_back(s.Token());
      ASSERT_LT(k, runs.size());
      ASSERT_EQ(s.run, runs[k]) << "token " << k;
      ASSERT_EQ(s.offset, offsets[k]) << "token " << k;
      ScanToken(s);
    }
    in.Close();
    EXPECT_TRUE(got.tokens == want.tokens) << "seed " << seed;
    EXPECT_EQ(ScanOffset(s), want.end);
  }
}

// Tokens, their runs and places must not depend on where the spans of the
// input end: inside a token, a run of separators, a cut token, before a ^Z.
TEST(Scanner, SameTokensWhereverTheSpansEnd) {
  const std::string texts[] = {
      "   1 SATZ 10 : 0 0 0 |\r\n#\r\n",
      std::string(300, 'W') + " X " + std::string(256, '7') + "\r\n" + std::string(255, 'Y'),
      std::string("A B\x1a") + "C D\r\n",
      "AB\x1a",
      " \r\n\t",
      testing::TokenSoup(7, 80, true),
      testing::TokenSoup(8, 80, false),
  };
  const common::SpanSizes spans[] = {{1}, {2}, {3}, {5}, {1, 254, 2}, {255}, {256, 1}};
  for (const std::string& text : texts) {
    std::vector<uint64_t> runs, offsets;
    const Scan want = PlainSplit(text, &runs, &offsets);
    for (const common::SpanSizes& sizes : spans) {
      SCOPED_TRACE(::testing::PrintToString(sizes));
      common::Reader in = common::MemoryReader(text, "T", sizes);
      Scanner s;
      Scan got;
      StartScan(s, in.cursor());
      for (size_t k = 0; s.length > 0; ++k) {
        got.tokens.emplace_back(s.Token());
        ASSERT_LT(k, runs.size());
        EXPECT_EQ(s.run, runs[k]) << "token " << k;
        EXPECT_EQ(s.offset, offsets[k]) << "token " << k;
        ScanToken(s);
      }
      EXPECT_EQ(got.tokens, want.tokens) << text;
      EXPECT_EQ(ScanOffset(s), want.end) << text;
      ScanToken(s);
      EXPECT_EQ(s.length, 0u);
    }
  }
}

}  // namespace
}  // namespace syllables
