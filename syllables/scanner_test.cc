#include "syllables/scanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace syllables {
namespace {

// The tokens of `text`, and in copy mode (echoing every token) the output.
struct Scan {
  std::vector<std::string> tokens;
  std::string copy;
};

Scan ScanAll(const std::string& text) {
  auto data = std::make_shared<const std::string>(text);
  common::Reader in = common::Reader::FromMemory(*data, data, "T");
  auto out = std::make_shared<std::string>();
  common::Writer w = common::Writer::ToMemory(out, "O");
  Scanner s;
  s.input = &in;
  s.output = &w;
  Scan result;
  StartScan(s);
  while (s.length > 0) {
    result.tokens.emplace_back(s.Token());
    EchoToken(s);
    ScanToken(s);
  }
  // Once the input has ended every call gives the empty token again.
  ScanToken(s);
  EXPECT_EQ(s.length, 0u);
  w.Flush();
  result.copy = *out;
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
    EXPECT_EQ(scan.copy, c.text) << "copy mode reproduces every byte";
  }
}

TEST(Scanner, EndOfFileMarkEndsTheInput) {
  Scan scan = ScanAll("A B\x1a" "C D\r\n");
  EXPECT_EQ(scan.tokens, (Tokens{"A", "B"}));
  EXPECT_EQ(scan.copy, "A B");
  scan = ScanAll("A \x1a");
  EXPECT_EQ(scan.tokens, (Tokens{"A"}));
  EXPECT_EQ(scan.copy, "A ");
}

TEST(Scanner, CutsTokensAt255Characters) {
  std::string run(300, 'W');
  Scan scan = ScanAll(run + " X");
  ASSERT_EQ(scan.tokens.size(), 2u);
  EXPECT_EQ(scan.tokens[0], std::string(255, 'W'));
  EXPECT_EQ(scan.tokens[1], "X");
  EXPECT_EQ(scan.copy, std::string(255, 'W') + " X");
}

TEST(Scanner, WithoutCopyModeWritesNothing) {
  auto data = std::make_shared<const std::string>("A  B");
  common::Reader in = common::Reader::FromMemory(*data, data, "T");
  Scanner s;
  s.input = &in;
  StartScan(s);
  EXPECT_EQ(s.Token(), "A");
  ScanToken(s);
  EXPECT_EQ(s.Token(), "B");
  ScanToken(s);
  EXPECT_EQ(s.length, 0u);
}

}  // namespace
}  // namespace syllables
