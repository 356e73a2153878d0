// SPDX-License-Identifier: MIT
#include "translator/token_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/charset.h"
#include "common/token_classifier.h"
#include "common/testing/memory_io.h"
#include "translator/testing/reference.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

// Checks the token reader in two ways: against tables of hand-written cases, and against a plain
// byte-by-byte reading of the same long texts. A test starts a reader over a text in memory or in
// a file, calls NextToken until it returns false, and compares token text, offsets, the look-ahead
// or the comment fields on the way. AtEndOfSource is called between those reads because it moves
// the reader itself, over blanks and line ends, and must neither lose a token nor disturb the
// offsets told afterwards.
TokenReader SourceOf(const std::string& text) {
  auto data = std::make_shared<const std::string>(text);
  return StartTokenReader(common::MemoryReader(data, "T.BGR"));
}

// Every token that NextToken delivers until the file has none left.
std::vector<std::string> AllTokens(const std::string& text) {
  TokenReader source = SourceOf(text);
  std::vector<std::string> tokens;
  Token token;
  while (NextToken(source, &token)) tokens.emplace_back(token.view());
  return tokens;
}

// The source is a std::string and not a C string, so that a case can hold a zero byte in the
// middle.
struct TokenCase {
  const char* name;
  std::string source;
  std::vector<std::string> tokens;
};

TEST(NextToken, SplitsCommentsSeparatorsAndCase) {
  // A literal is split after an escape when the next letter is a hexadecimal digit, as in "\xE1"
  // "e", which would otherwise be read as part of the escape.
  const TokenCase cases[] = {
      {"comment between tokens", "ABC{Kommentar}DEF", {"ABC", "DEF"}},
      {"comments in a row", "{a}{b}X", {"X"}},
      {"comments do not nest", "{ a { b } c }", {"C"}},
      {"closing parenthesis is a separator", "(GENUS-MASKULINUM)", {"(GENUS-MASKULINUM"}},
      {"semicolon separates", "a;b", {"A", "B"}},
      {"dot belongs to the token", "x.y", {"X.Y"}},
      {"sharp s stays", "stra\xE1" "e", {"STRA\xE1" "E"}},
      {"small umlauts are raised", "t\x84tigkeit \x94l \x81" "ber",
       {"T\x8E" "TIGKEIT", "\x99L", "\x9A" "BER"}},
      {"capital umlauts stay", "\x8E\x99\x9A", {"\x8E\x99\x9A"}},
      {"all punctuation of the set", "!#$%&(+,-.:^_|", {"!#$%&(+,-.:^_|"}},
      {"byte 26 inside separates", "A\x1A" "B", {"A", "B"}},
      {"every other byte separates",
       std::string("A\"'*/;<=>?[]~@\\`}\x80\xA0\xE0\xFF\t\r\n") + '\0' + "B", {"A", "B"}},
      {"unclosed comment ends the source", "A {B C", {"A"}},
      {"only separators", " \r\n\x1A\x1A ", {}},
      {"empty file", "", {}},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(AllTokens(c.source), c.tokens) << c.name;
}

TEST(NextToken, KeepsTheFirst130CharactersOfALongRun) {
  // Index 129 is the 130th character and the last one kept, so "b" must show up and "c" must not.
  // The 20 characters from "c" on are dropped and do not come back as a token of their own, which
  // the count of two tokens proves.
  std::string run(150, 'a');
  run[129] = 'b';
  run[130] = 'c';
  std::vector<std::string> tokens = AllTokens(run + " next");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], std::string(129, 'A') + "B");
  EXPECT_EQ(tokens[1], "NEXT");
}

TEST(NextToken, LookAheadHoldsTheByteThatEndedTheToken) {
  TokenReader source = SourceOf("AB)CD");
  Token token;
  ASSERT_TRUE(NextToken(source, &token));
  // The reader is always one byte past the token: the ")" is already taken from the input when
  // "AB" is delivered.
  EXPECT_EQ(source.look_ahead, ')');
  ASSERT_TRUE(NextToken(source, &token));
  EXPECT_EQ(token.view(), "CD");
  EXPECT_EQ(source.look_ahead, common::kEndOfInput);
  EXPECT_FALSE(NextToken(source, &token));
  // A read that fails leaves the caller's token as it was, so only the return value tells that the
  // file has ended.
  EXPECT_EQ(token.view(), "CD");
}

// The end test is asked once, after `tokens_before` reads, and the reader is then run dry to see
// what the test left behind.
struct EndCase {
  const char* name;
  std::string source;
  /// Tokens read before the end test.
  int tokens_before;
  bool at_end;
  /// The tokens that follow the test.
  std::vector<std::string> rest;
};

TEST(AtEndOfSource, AnswersAtARuleBoundary) {
  // The end test looks only at the bytes behind the look-ahead. After "#\r\n\x1A" the look-ahead
  // is the "\r", so byte 26 is met and the answer is yes; in "#\x1A" "B" byte 26 is itself the
  // look-ahead, so the test meets "B" and says no.
  const EndCase cases[] = {
      {"empty file", "", 0, true, {}},
      {"blanks and line ends only", "  \r\n\t \r\n", 0, true, {}},
      {"a token waits in the look-ahead", "X", 0, false, {"X"}},
      {"one-character token first", "X (GENUS-MASKULINUM)", 0, false, {"X", "(GENUS-MASKULINUM"}},
      {"separators after the last sharp", "#\r\n  \r\n", 1, true, {}},
      {"byte 26 after the line end", "#\r\n\x1A" "REST #", 1, true, {"REST", "#"}},
      {"a token after blanks", "#  \r\nB #", 1, false, {"B", "#"}},
      {"a comment after the last sharp", "#\r\n{ Ende }\r\n", 1, false, {}},
      {"a parenthesis after the last sharp", "# )", 1, false, {}},
      {"byte 26 in the look-ahead is not examined", "#\x1A" "B", 1, false, {"B"}},
  };
  for (const EndCase& c : cases) {
    TokenReader source = SourceOf(c.source);
    Token token;
    for (int i = 0; i < c.tokens_before; ++i) ASSERT_TRUE(NextToken(source, &token)) << c.name;
    EXPECT_EQ(AtEndOfSource(source), c.at_end) << c.name;
    std::vector<std::string> rest;
    while (NextToken(source, &token)) rest.emplace_back(token.view());
    // The answer yes does not stop the reader: in the case with byte 26 after the line end, "REST"
    // and "#" are still delivered.
    EXPECT_EQ(rest, c.rest) << c.name;
  }
}

// Reads `text` from a file, as the passes do, so that the reader's buffer is
// refilled on the way.
TokenReader FileSourceOf(const std::string& text) { return StartTokenReader(testing::FileReaderOf(text)); }

// The span size of a file reader: a read of a file that is longer takes
// the next span in hand on the way.
constexpr size_t kSpan = 1 << 16;

struct OffsetCase {
  const char* name;
  std::string source;
  /// Where each token begins.
  std::vector<uint64_t> offsets;
};

TEST(NextToken, TellsWhereEachTokenBegins) {
  // Two bytes short of a span: in pad + "ABCD" the token begins at 65534, with "AB" in the first
  // span and "CD" in the second.
  const std::string pad(kSpan - 2, ' ');
  // Longer than the 130 characters a token keeps, so the offset of the token behind it must come
  // from the bytes passed over: 200 and a blank give 201.
  const std::string long_run(200, 'x');
  const OffsetCase cases[] = {
      {"first byte and after separators", "AB  (C)\r\n#", {0, 4, 9}},
      {"after a comment", "{x}Y {z} W", {3, 9}},
      {"after a long run", long_run + " Z", {0, 201}},
      {"a token that ends the file", "  Q", {2}},
      {"a token across the end of a span", pad + "ABCD", {kSpan - 2}},
      {"a token right at a span's start", pad + "  ABCD", {kSpan}},
      {"a token that ends a span", pad.substr(1) + "X Y", {kSpan - 3, kSpan - 1}},
      {"a comment across the end of a span", pad + "{ab}C", {kSpan + 2}},
      {"a long run across the end of a span", pad + long_run + " D",
       {kSpan - 2, kSpan - 2 + 201}},
  };
  for (const OffsetCase& c : cases) {
    // The offsets must be the same whether the text is in memory or is read from a file span by
    // span.
    for (bool from_file : {false, true}) {
      TokenReader source = from_file ? FileSourceOf(c.source) : SourceOf(c.source);
      std::vector<uint64_t> offsets;
      Token token;
      while (NextToken(source, &token)) offsets.push_back(token.offset);
      EXPECT_EQ(offsets, c.offsets) << c.name << (from_file ? " (file)" : "");
    }
  }
}

// The comment's place must survive the end test, which can move the reader on, even into the next
// span, before NextToken gets to skip the comment.
struct CommentCase {
  const char* name;
  std::string source;
  uint64_t comment_offset;
  /// Tokens read before the end test, which comes before the last read.
  int tokens_before;
  bool unclosed;
};

TEST(NextToken, TellsWhereTheCommentReadLastBegan) {
  const std::string pad(kSpan - 1, ' ');
  // In "#{   x" the brace is the look-ahead after "#", and the end test runs on to the "x" at
  // offset 5. The comment must still be told at offset 1.
  const CommentCase cases[] = {
      {"closed comment after the last token", "A {b} ", 2, 1, false},
      {"unclosed comment", "A {b", 2, 1, true},
      {"the end test passes over blanks behind the brace", "#{   x", 1, 1, true},
      {"the end test passes over blanks behind a closed one", "#{   x}", 1, 1, false},
      {"the brace is the first byte", "{ x", 0, 0, true},
      {"the brace ends a span", pad + "{ x", kSpan - 1, 0, true},
      {"the brace in the second span", pad + " A{ x", kSpan + 1, 1, true},
      {"blanks behind it in the next span", pad.substr(1) + "#{    x", kSpan - 1, 1, true},
  };
  for (const CommentCase& c : cases) {
    for (bool from_file : {false, true}) {
      TokenReader source = from_file ? FileSourceOf(c.source) : SourceOf(c.source);
      Token token;
      for (int i = 0; i < c.tokens_before; ++i) ASSERT_TRUE(NextToken(source, &token)) << c.name;
      EXPECT_FALSE(AtEndOfSource(source)) << c.name;
      // This failing read is the one that passes over the comment, so the two fields are compared
      // only after it.
      EXPECT_FALSE(NextToken(source, &token)) << c.name;
      EXPECT_EQ(source.comment_offset, c.comment_offset) << c.name;
      EXPECT_EQ(source.comment_unclosed, c.unclosed) << c.name;
    }
  }
}

TEST(AtEndOfSource, TellsWhereItStopped) {
  TokenReader source = SourceOf("A #  \r\n ) B");
  Token token;
  ASSERT_TRUE(NextToken(source, &token));
  ASSERT_TRUE(NextToken(source, &token));
  EXPECT_FALSE(AtEndOfSource(source));
  // The "#" is byte 2; the test passes over the blanks and the line end and stops in front of the
  // ")" at offset 8, without taking it.
  EXPECT_EQ(ReadOffset(source), 8u);
}

TEST(NextToken, AgreesWithAByteByByteReadingOfLongTexts) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    const std::string text = testing::MixedText(seed, 400000);
    for (bool from_file : {false, true}) {
      TokenReader source = from_file ? FileSourceOf(text) : SourceOf(text);
      testing::ReferenceReader plain(text);
      uint64_t state = seed;
      for (int step = 0;; ++step) {
        // The unsigned product wraps, which makes this a repeatable sequence: a seed gives the
        // same mix of calls for the memory and the file reader.
        state = state * 2862933555777941789ull + 3037000493ull;
        // The high bits are used because the low bits of such a sequence repeat after few steps.
        // About one step in ten is an end test.
        uint32_t action = static_cast<uint32_t>(state >> 40) % 10;
        if (action == 9) {
          ASSERT_EQ(AtEndOfSource(source), plain.AtEnd()) << seed << " step " << step;
          continue;
        }
        Token token;
        std::string expected;
        const bool got = NextToken(source, &token);
        const bool want = plain.Next(&expected);
        ASSERT_EQ(got, want) << seed << " step " << step;
        // Both readers have run out here, since the two results were just found equal.
        if (!got) break;
        ASSERT_EQ(token.view(), expected) << seed << " step " << step;
        ASSERT_EQ(source.look_ahead, plain.look_ahead) << seed << " step " << step;
        // The token's run of bytes begins at its offset and ends where the
        // plain reader stopped.
        const size_t run_end = plain.at - (plain.look_ahead >= 0 ? 1 : 0);
        ASSERT_LT(token.offset, run_end) << seed << " step " << step;
        // The byte in front must not belong to a token, or the offset would point into the middle
        // of a run. The cast keeps bytes above 127 from turning negative.
        ASSERT_TRUE(token.offset == 0 || !testing::ReferenceReader::IsToken(
                                             static_cast<unsigned char>(text[token.offset - 1])))
            << seed << " step " << step;
        for (size_t i = token.offset; i < run_end; ++i)
          ASSERT_TRUE(testing::ReferenceReader::IsToken(static_cast<unsigned char>(text[i])))
              << seed << " step " << step;
      }
      // The whole text was read: the comment at its end is never closed.
      EXPECT_EQ(plain.at, text.size());
      EXPECT_GT(plain.calls, 3000);
    }
  }
}

// Every token, look-ahead, offset and end test of the reader against the
// plain reading, over the reader's spans of `span_size` bytes, its tokens
// found as `finding` says.
void ExpectReadAsThePlainReaderDoes(const std::string& text, size_t span_size, TokenFinding finding,
                                    const std::string& name) {
  // A failed ASSERT leaves only this function, so the caller goes on with its next combination.
  auto data = std::make_shared<const std::string>(text);
  TokenReader source = StartTokenReader(common::MemoryReader(data, "T.BGR"), span_size, finding);
  testing::ReferenceReader plain(text);
  for (int step = 0;; ++step) {
    // Step 0 counts too, so the end test is also asked before the first token.
    if (step % 3 == 0) {
      ASSERT_EQ(AtEndOfSource(source), plain.AtEnd()) << name << " step " << step;
    }
    Token token;
    std::string expected;
    const bool got = NextToken(source, &token);
    ASSERT_EQ(got, plain.Next(&expected)) << name << " step " << step;
    if (!got) break;
    ASSERT_EQ(token.view(), expected) << name << " step " << step;
    ASSERT_EQ(source.look_ahead, plain.look_ahead) << name << " step " << step;
    // The plain reader has also taken the look-ahead, if there is one: for "AB)" it stands at 3
    // and the run ends at 2; for "AB" alone it stands at 2, which is the end.
    const size_t run_end = plain.at - (plain.look_ahead >= 0 ? 1 : 0);
    ASSERT_LT(token.offset, run_end) << name << " step " << step;
    // A token that keeps its whole run ends where the run ends.
    if (token.length < kMaxTokenLength) {
      // A token of full length may have been cut, so its length says nothing about the end of its
      // run.
      ASSERT_EQ(token.offset + token.length, run_end) << name << " step " << step;
    }
  }
}

TEST(NextToken, EveryClassifierPathAndSpanSizeReadsAsThePlainReader) {
  const std::string run101 = std::string(101, 'r');
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"mixed text", testing::MixedText(27, 200000)},
      // The end test takes the next span while it passes over blanks.
      {"end test across spans", "A #" + std::string(200, ' ') + "\r\n B # " + std::string(97, '\n') + "\x1A"},
      // Runs longer than 100 characters at every place of a word of bits.
      {"long runs", [&] {
         std::string t;
         // One to seven blanks make the pieces 108 to 114 bytes long, which shifts where each run
         // begins. "(" belongs to a token, so the run and "(x" form one token of 103 characters.
         for (size_t shift = 0; shift < 70; ++shift) t += std::string(shift % 7 + 1, ' ') + run101 + "(x) # ";
         return t;
       }()},
      // A "{" waits behind a rule's "#" at the end of a span.
      {"comment behind a rule end", std::string(14, ' ') + "#{ c } R A # {" + std::string(96, 'z') + "} S #"},
  };
  for (common::ClassifierPath path :
       {common::ClassifierPath::kScalar, common::ClassifierPath::kSse2, common::ClassifierPath::kSsse3}) {
    // The call returns the path in use, and the failure text names that one, not the one asked
    // for.
    const common::ClassifierPath used = common::UseClassifierPath(path);
    // Spans of one byte make every step cross a span; 97 is no multiple of 16, so span ends fall
    // at uneven places.
    for (size_t span : {size_t{1}, size_t{16}, size_t{97}, kTokenSpanSize}) {
      for (const auto& [name, text] : texts) {
        for (TokenFinding finding : {TokenFinding::kListed, TokenFinding::kSearched}) {
          ExpectReadAsThePlainReaderDoes(text, span, finding,
                                         name + ", path " + std::to_string(static_cast<int>(used)) + ", span " +
                                             std::to_string(span) + ", finding " +
                                             std::to_string(static_cast<int>(finding)));
        }
      }
    }
  }
  // The choice is not tied to a reader, so it is set back for the tests that run after this one.
  common::UseClassifierPath(common::BestClassifierPath());
}

}  // namespace
}  // namespace translator
