// SPDX-License-Identifier: MIT
#include "translator/source_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace translator {
namespace {

// The text of every item of alternative `a`, as written, one string.
std::string ItemsOf(std::string_view source, const SourceGrammar& g, const SourceAlternative& a) {
  std::string text;
  for (uint32_t i = a.first_item; i < a.first_item + a.item_count; ++i) {
    if (!text.empty()) text += ' ';
    text += SpanText(source, g.items[i].span);
  }
  return text;
}

// Joins data tokens `first` to `first + count - 1` with one blank each, whatever blanks the source
// has between them. Terminals and colon closings own ranges of the same array, so it serves both;
// a count of 0 gives an empty string.
std::string DataOf(std::string_view source, const SourceGrammar& g, uint32_t first, uint32_t count) {
  std::string text;
  for (uint32_t i = first; i < first + count; ++i) {
    if (!text.empty()) text += ' ';
    text += SpanText(source, g.data[i]);
  }
  return text;
}

// Walks one small source through every level of the model: rules, their alternatives, the items of
// those and the data tokens. The comment at the top of the source must leave no trace, and the
// offsets must stay right across the CR LF line ends.
TEST(SourceGrammarTest, ReadsTheExampleOfTheFormat) {
  const std::string source =
      "{ Beispiel: zwei Regeln }\r\n"
      "Gruss\r\n"
      "   Anrede (numerus-singular) VERB : 1 |\r\n"
      "   _%%hallo 2 2 0 0 0\r\n"
      "#\r\n"
      "Anrede\r\n"
      "   _Herr 1 1 0 0 0\r\n"
      "   _Frau 1 1 0 0 0\r\n"
      "#\r\n";
  const SourceGrammar g = ReadSourceGrammar(source);
  ASSERT_EQ(g.rules.size(), 2u);
  ASSERT_EQ(g.alternatives.size(), 4u);
  ASSERT_EQ(g.items.size(), 6u);
  // The colon closing gives two tokens, "1" and "|", and each of the three terminals gives five,
  // 17 in all.
  EXPECT_EQ(g.data.size(), 2u + 5 * 3);

  const SourceRule& gruss = g.rules[0];
  EXPECT_EQ(SpanText(source, gruss.name), "Gruss");
  EXPECT_EQ(TokenText(source, gruss.name), "GRUSS");
  EXPECT_EQ(gruss.number, 10);
  EXPECT_EQ(gruss.same_as, 0);
  EXPECT_EQ(gruss.alternative_count, 2u);
  EXPECT_EQ(SpanText(source, gruss.end), "#");

  const SourceAlternative& first = g.alternatives[0];
  // The ")" belongs to no token, so the condition's own span stops before it. The alternative's
  // span runs from its first token to its last and so takes in the ")" and the blanks between.
  EXPECT_EQ(ItemsOf(source, g, first), "Anrede (numerus-singular VERB");
  EXPECT_EQ(SpanText(source, first.span), "Anrede (numerus-singular) VERB : 1 |");
  EXPECT_EQ(SpanText(source, first.colon), ":");
  EXPECT_EQ(DataOf(source, g, first.first_colon_data, first.colon_data_count), "1 |");
  const SourceItem& anrede = g.items[0];
  EXPECT_EQ(anrede.kind, ItemKind::kReference);
  EXPECT_TRUE(anrede.defined);
  // Anrede is the second rule, so 2 + 9 = 11. The reference stands before the rule itself and
  // still resolves, because the rule names are collected in a pass of their own before the model
  // is filled.
  EXPECT_EQ(anrede.number, 11);
  EXPECT_EQ(g.items[1].kind, ItemKind::kCondition);
  // Only references get a number; a condition keeps the default 0.
  EXPECT_EQ(g.items[1].number, 0);
  EXPECT_EQ(TokenText(source, g.items[1].span), "(NUMERUS-SINGULAR");
  // VERB is the sixth word class.
  EXPECT_EQ(g.items[2].number, 7);
  EXPECT_TRUE(g.items[2].defined);

  const SourceAlternative& second = g.alternatives[1];
  // Without a colon closing the length stays 0, and the alternative's span ends with the
  // terminal's fifth data token.
  EXPECT_EQ(second.colon.length, 0u);
  EXPECT_EQ(second.colon_data_count, 0u);
  const SourceItem& hallo = g.items[second.first_item];
  EXPECT_EQ(hallo.kind, ItemKind::kTerminal);
  EXPECT_EQ(SpanText(source, hallo.span), "_%%hallo");
  EXPECT_EQ(DataOf(source, g, hallo.first_data, hallo.data_count), "2 2 0 0 0");
  EXPECT_EQ(SpanText(source, second.span), "_%%hallo 2 2 0 0 0");

  EXPECT_EQ(g.rules[1].number, 11);
  // Rule ranges are indexes into the one array of alternatives: Gruss owns entries 0 and 1, so
  // Anrede starts at 2.
  EXPECT_EQ(g.rules[1].first_alternative, 2u);
  EXPECT_EQ(ItemsOf(source, g, g.alternatives[3]), "_Frau");
}

// A reference resolves as the second pass resolves it.
TEST(SourceGrammarTest, ResolvesReferences) {
  struct Case {
    const char* name;
    std::string reference;
    int16_t number;
    bool defined;
  };
  // 25 letters. The rule table keeps the first 20 of a rule's name, while a reference is looked up
  // with its whole token, so even the identical spelling finds nothing.
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const std::vector<Case> cases = {
      {"source rule, any case", "regelB", 11, true},
      {"word class", "substantiv_sache", 2, true},
      {"the first of two rules of one name", "DOPPELT", 12, true},
      {"undefined", "NIRGENDS", 1, false},
      {"longer than 20 characters finds no rule", long_name, 1, false},
      {"a rule hides its word class", "ADJEKTIV", 14, true},
      {"SATZ is no rule of the source", "SATZ", 1, false},
  };
  for (const Case& c : cases) {
    // The reference under test is the first item of rule A. The rules after it fix the expected
    // numbers: REGELB is 11, the two DOPPELT are 12 and 13, ADJEKTIV is 14 and the long name is
    // 15.
    const std::string source = "A " + c.reference + " _x 1 1 0 0 0 #\nREGELB _y 1 1 0 0 0 #\n" +
                               "DOPPELT _z 1 1 0 0 0 #\nDOPPELT _w 1 1 0 0 0 #\n" +
                               "ADJEKTIV _v 1 1 0 0 0 #\n" + long_name + " _u 1 1 0 0 0 #\n";
    const SourceGrammar g = ReadSourceGrammar(source);
    ASSERT_EQ(g.rules.size(), 6u) << c.name;
    EXPECT_EQ(g.items[0].kind, ItemKind::kReference) << c.name;
    EXPECT_EQ(g.items[0].number, c.number) << c.name;
    EXPECT_EQ(g.items[0].defined, c.defined) << c.name;
  }
}

// A rule's name is cut to 20 characters before the lookup, unlike a reference's. The lookup gives
// the first rule of that name, and it counts as an earlier one only when its number is below the
// rule's own; rule 10 finds itself and so keeps 0.
TEST(SourceGrammarTest, TellsTheEarlierRuleOfTheSameName) {
  const std::string source =
      "ABCDEFGHIJKLMNOPQRSTUVWXY _a 1 1 0 0 0 #\n"
      "B _b 1 1 0 0 0 #\n"
      "b _c 1 1 0 0 0 #\n"
      "ABCDEFGHIJKLMNOPQRSTZZZ _d 1 1 0 0 0 #\n";
  const SourceGrammar g = ReadSourceGrammar(source);
  ASSERT_EQ(g.rules.size(), 4u);
  EXPECT_EQ(g.rules[0].same_as, 0);
  EXPECT_EQ(g.rules[1].same_as, 0);
  // "b" is upper-cased to "B", which rule 11 holds already.
  EXPECT_EQ(g.rules[2].same_as, 11);
  // Names are told apart by their first 20 characters only.
  EXPECT_EQ(g.rules[3].same_as, 10);
}

// Where the file ends early, the model holds what was read up to there.
TEST(SourceGrammarTest, KeepsARuleThatTheEndOfTheFileCutsOff) {
  struct Case {
    const char* name;
    std::string source;
    size_t rules, alternatives, items, data;
    uint8_t last_data_count;
    std::string last_alternative;
  };
  // `last_data_count` is that of the first item in the last alternative. For "R X : 7" it is 0
  // although one data token was read, since the 7 is counted by the colon closing and not by X.
  const std::vector<Case> cases = {
      {"no # at the end", "R _a 1 1 0 0 0 X Y", 1, 2, 3, 5, 0, "X Y"},
      {"inside a terminal's data", "R _a 1 1", 1, 1, 1, 2, 2, "_a 1 1"},
      {"inside a colon closing", "R X : 7", 1, 1, 1, 1, 0, "X : 7"},
      {"inside a comment", "R X {Y : 1 2 #", 1, 1, 1, 0, 0, "X"},
      {"right after the name", "R _a 1 1 0 0 0 #\nS", 2, 1, 1, 5, 5, "_a 1 1 0 0 0"},
  };
  for (const Case& c : cases) {
    const SourceGrammar g = ReadSourceGrammar(c.source);
    ASSERT_EQ(g.rules.size(), c.rules) << c.name;
    EXPECT_EQ(g.alternatives.size(), c.alternatives) << c.name;
    EXPECT_EQ(g.items.size(), c.items) << c.name;
    EXPECT_EQ(g.data.size(), c.data) << c.name;
    // A length of 0 tells that no "#" was reached; in the case with the open comment the "#" lies
    // inside it and is not read.
    EXPECT_EQ(g.rules.back().end.length, 0u) << c.name;
    EXPECT_EQ(SpanText(c.source, g.alternatives.back().span), c.last_alternative) << c.name;
    const SourceAlternative& a = g.alternatives.back();
    // In the last case this alternative belongs to R, not to the cut-off rule S, which has none.
    EXPECT_EQ(g.items[a.first_item].data_count, c.last_data_count) << c.name;
  }
  // The name alone: a rule without an alternative.
  const SourceGrammar g = ReadSourceGrammar("R _a 1 1 0 0 0 #\nS");
  EXPECT_EQ(g.rules[1].alternative_count, 0u);
  // The index is one past the last alternative, so it may be used only together with the count of
  // 0.
  EXPECT_EQ(g.rules[1].first_alternative, 1u);
}

// The first item of an alternative is read as an item whatever it is.
TEST(SourceGrammarTest, ReadsAnyFirstTokenAsAnItem) {
  const std::string source = "R # _a 1 1 0 0 0 : X Y\n: : 1 2 #\n";
  const SourceGrammar g = ReadSourceGrammar(source);
  ASSERT_EQ(g.rules.size(), 1u);
  ASSERT_EQ(g.alternatives.size(), 2u);
  ASSERT_EQ(g.items.size(), 3u);
  // "#" as the first item is a reference to no rule.
  const SourceItem& sharp = g.items[0];
  EXPECT_EQ(sharp.kind, ItemKind::kReference);
  EXPECT_FALSE(sharp.defined);
  EXPECT_EQ(sharp.number, 1);
  // A colon closing after a terminal belongs to its alternative.
  EXPECT_EQ(SpanText(source, g.alternatives[0].span), "# _a 1 1 0 0 0 : X Y");
  EXPECT_EQ(g.alternatives[0].colon_data_count, 2u);
  // ":" as the first item is copied, and the ":" after it closes.
  EXPECT_EQ(g.items[2].kind, ItemKind::kCopied);
  EXPECT_EQ(SpanText(source, g.alternatives[1].span), ": : 1 2");
  EXPECT_EQ(SpanText(source, g.alternatives[1].colon), ":");
  // Both colons read the same as text, so the offset must show that the second one is the closing.
  EXPECT_EQ(g.alternatives[1].colon.offset, source.find(": 1 2"));
  EXPECT_EQ(SpanText(source, g.rules[0].end), "#");
}

// A token keeps 130 characters, but its span counts all 151 bytes, "_" and 150 letters. The data
// tokens and the "#" behind it check that the bytes past the limit do not shift the later spans.
TEST(SourceGrammarTest, SpansCoverALongTokenWhole) {
  const std::string word(150, 'w');
  const std::string source = "R _" + word + " 1 1 0 0 0 #";
  const SourceGrammar g = ReadSourceGrammar(source);
  ASSERT_EQ(g.items.size(), 1u);
  EXPECT_EQ(g.items[0].span.offset, 2u);
  EXPECT_EQ(g.items[0].span.length, 151u);
  EXPECT_EQ(TokenText(source, g.items[0].span), "_" + std::string(129, 'W'));
  EXPECT_EQ(SpanText(source, g.data[4]), "0");
  EXPECT_EQ(SpanText(source, g.rules[0].end), "#");
}

// Covers sources without a token, among them a comment that never closes.
TEST(SourceGrammarTest, ReadsNoRuleFromBlanksOrAComment) {
  for (const std::string source : {"", " \r\n", "{ nur ein Kommentar }", "{ offen"})
    EXPECT_TRUE(ReadSourceGrammar(source).rules.empty()) << source;
}

}  // namespace
}  // namespace translator
