/*
 * Checks how source text is cut into tokens and when the source counts as finished, on texts held
 * in memory. Most cases are table rows: a helper reads until NextToken returns false, and the
 * collected list is compared, with the row's name shown on failure. The remaining checks step
 * token by token, because they depend on the look-ahead that the source carries from one call to
 * the next.
 */
#include "translator/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace translator {
namespace {

TokenSource SourceOf(const std::string& text) {
  auto data = std::make_shared<const std::string>(text);
  // The reader gets the shared string along with its bytes, since `data` goes out of scope here
  // while the source is still to be read.
  return StartTokenSource(common::Reader::FromMemory(*data, data, "T.BGR"));
}

// Every token that NextToken delivers until the file has none left.
std::vector<std::string> AllTokens(const std::string& text) {
  TokenSource source = SourceOf(text);
  // Copies, not views: the next call refills the same token.
  std::vector<std::string> tokens;
  Token token;
  while (NextToken(source, &token)) tokens.emplace_back(token.view());
  return tokens;
}

struct TokenCase {
  const char* name;
  std::string source;
  std::vector<std::string> tokens;
};

TEST(NextToken, SplitsCommentsSeparatorsAndCase) {
  // Umlauts are single bytes here, raised 84 to 8E, 94 to 99 and 81 to 9A (hex). Literals are
  // split after an escape because a following hex digit, such as the "e" in "stra\xE1" "e", would
  // join it.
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
  std::string run(150, 'a');
  // Index 129 is the 130th character, the last one kept, and index 130 the first one dropped. A
  // limit off by one would lose the B or add a C.
  run[129] = 'b';
  run[130] = 'c';
  std::vector<std::string> tokens = AllTokens(run + " next");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], std::string(129, 'A') + "B");
  EXPECT_EQ(tokens[1], "NEXT");
}

TEST(NextToken, LookAheadHoldsTheByteThatEndedTheToken) {
  TokenSource source = SourceOf("AB)CD");
  Token token;
  ASSERT_TRUE(NextToken(source, &token));
  EXPECT_EQ(source.look_ahead, ')');
  ASSERT_TRUE(NextToken(source, &token));
  EXPECT_EQ(token.view(), "CD");
  EXPECT_EQ(source.look_ahead, common::kEndOfInput);
  EXPECT_FALSE(NextToken(source, &token));
  // A call that finds no token leaves the previous one in place.
  EXPECT_EQ(token.view(), "CD");
}

struct EndCase {
  const char* name;
  std::string source;
  /// Tokens read before the end test.
  int tokens_before;
  bool at_end;
  /// The tokens that follow the test.
  std::vector<std::string> rest;
};

// True does not mean that no token follows: after a line end, byte 26 ends the source although
// REST can still be read. False does not promise one either, as with a trailing comment.
TEST(AtEndOfSource, AnswersAtARuleBoundary) {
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
    TokenSource source = SourceOf(c.source);
    Token token;
    for (int i = 0; i < c.tokens_before; ++i) ASSERT_TRUE(NextToken(source, &token)) << c.name;
    // Reading on after the question shows that asking did not swallow any token.
    EXPECT_EQ(AtEndOfSource(source), c.at_end) << c.name;
    std::vector<std::string> rest;
    while (NextToken(source, &token)) rest.emplace_back(token.view());
    EXPECT_EQ(rest, c.rest) << c.name;
  }
}

}  // namespace
}  // namespace translator
