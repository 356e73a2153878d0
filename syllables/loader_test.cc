// SPDX-License-Identifier: MIT
#include "syllables/loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "syllables/backup.h"
#include "syllables/testing/grammars.h"

namespace syllables {
namespace {

using testing::LoadText;

// The structure of a loaded grammar: "S(12,3)" a sequence with its
// references, "T(1,2)" a terminal with its counts, rules separated by "|".
std::string Describe(const RuleGraph& g) {
  // Rules are numbered from 1 and print in file order. A rule without alternatives adds nothing of
  // its own, so a file cut after the second rule's name gives "T(1,1) | " with the separator last,
  // and a single such rule looks the same as no rule.
  std::string s;
  for (int k = 1; k <= RuleCount(g); ++k) {
    if (k > 1) s += " | ";
    for (uint32_t a = FirstAlternative(g, k); a < EndAlternative(g, k); ++a) {
      const AlternativeNode& node = g.alternatives[a];
      if (a > FirstAlternative(g, k)) s += ' ';
      if (node.terminal) {
        s += "T(" + std::to_string(node.min) + "," + std::to_string(node.max) + ")";
        continue;
      }
      s += "S(";
      for (uint32_t j = node.first_reference; j < EndReference(g, a); ++j) {
        if (j > node.first_reference) s += ',';
        s += std::to_string(g.references[j]);
      }
      s += ")";
    }
  }
  return s;
}

// A case passes only if the structure matches and the console stays empty: these files hold at
// least one rule and close the last one with its "#", so even the odd ones give no finding.
TEST(ReadGrammar, ReadsRulesByPositionAndAlternativesByFirstCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::string structure;
  };
  // The first character picks the kind: "1A" starts with a digit and opens a sequence, though it
  // adds no reference, while "-5" opens a terminal. A terminal takes seven tokens whatever they
  // are, so "(GENUS 1 2 3 4 5" is one with counts 1 and 2, and "-5 6 7 8 9 x" up to its seventh
  // token must leave "#" as the current one. Counts keep their low 16 bits: 40000 - 65536 =
  // -25536, and $FFFF is -1.
  const Case cases[] = {
      {"the numbers in front of the rules are not read",
       "1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n10 A 11 : 0 0 0\r\n|\r\n#\r\n11 B W 1 1 0 0 0\r\n#\r\n",
       "S(10) | S(11) | T(1,1)"},
      {"conditions and copied tokens are passed over",
       "1 A 12 ( GENUS-MASKULINUM 3 :X : 0 0 0 |\r\n#\r\n", "S(12,3)"},
      {"a reference is any token that reads as a number",
       "1 A 2 10,11 $0A -5 1A +12 : 0 0 0 | #", "S(2,10,-5,12)"},
      {"the numbers after the colon are not references", "1 A 2 : 7 8 9 10 #", "S(2)"},
      {"a first token that is no digit makes a terminal",
       "1 A (GENUS 1 2 3 4 5 -5 6 7 8 9 x #", "T(1,2) T(6,7)"},
      {"a first token with a digit but no number gives no reference",
       "1 A 1A ( X : 0 0 0 | #", "S()"},
      {"terminal counts that are no numbers give 0", "1 A WORT 1 2 x y z\r\nZWEI a b 1 2 3 #",
       "T(1,2) T(0,0)"},
      {"alternatives may spread over lines and share them",
       "1 A 2\r\n3 : 0\r\n0 0 | W 1 1 0 0 0 4 : 0 0 0 | #", "S(2,3) T(1,1) S(4)"},
      {"a file may end right after the last #", "1 A W 2 3 0 0 0 #", "T(2,3)"},
      {"a # where a rule number is expected is passed over", "# 1 A W 1 1 0 0 0 # # 2 B 1 : 0 0 0 | #",
       "T(1,1) | S(1)"},
      {"only one # is passed over there", "1 A W 1 1 0 0 0 # # # B 1 : 0 0 0 | #",
       "T(1,1) | S(1)"},
      {"a # left over after the last rule ends the file", "1 A W 1 1 0 0 0 # #\r\n", "T(1,1)"},
      {"terminal counts are taken as 16 bits", "1 A W 40000 $FFFF 0 0 0 #", "T(-25536,-1)"},
  };
  for (const Case& c : cases) {
    std::string console;
    RuleGraph g = LoadText(c.text, &console);
    EXPECT_EQ(Describe(g), c.structure) << c.name;
    EXPECT_EQ(console, "") << c.name;
  }
}

// The walk adds rules, alternatives and references as it meets them, so a cut file keeps each
// piece read before the end.
TEST(ReadGrammar, EndInsideARuleIsReportedAndWhatWasReadIsKept) {
  struct Case {
    std::string text;
    std::string structure;
    // The rule that the finding names: the one that was open at the end, or 1 when the file holds
    // no rule at all.
    int rule;
  };
  // In "1 A W 1" the second count is read from the empty token at the end and becomes 0, hence
  // "T(1,0)". In "1 A 2 3" the 3 is added before the missing ":" is noticed, so both references
  // stay.
  const Case cases[] = {
      {"", "", 1},
      {" \r\n", "", 1},
      {"#\r\n", "", 1},
      {"1", "", 1},
      {"1 A", "", 1},
      {"1 A W 1 1 0 0 0 # 2 B", "T(1,1) | ", 2},
      {"1 A W 1 1 0 0 0", "T(1,1)", 1},
      {"1 A W 1", "T(1,0)", 1},
      {"1 A 2 3", "S(2,3)", 1},
      {"1 A 2 3 : 0", "S(2,3)", 1},
      {"1 A 2 : 0 0 0 | # 2 B 3 : 0 0 0 | W 1 2 0 0 0", "S(2) | S(3) T(1,2)", 2},
  };
  for (const Case& c : cases) {
    std::string console;
    RuleGraph g = LoadText(c.text, &console);
    EXPECT_EQ(Describe(g), c.structure) << c.text;
    EXPECT_EQ(console, "Unerwartetes Dateiende in Regel " + std::to_string(c.rule) + "\r\n")
        << c.text;
  }
}

// The start rule, the eight word classes and one source rule: consistent.
const std::string kStart = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
// Rules 2 to 9, one terminal each. The three spaces before the number matter: the test below
// searches for "   3 " to cut off rule 2.
std::string WordClasses() {
  std::string text;
  for (int k = 2; k <= 9; ++k) text += "   " + std::to_string(k) + " KLASSE HAUS 1 1 0 0 0\r\n#\r\n";
  return text;
}
// Rule 10 when it follows the start rule and the word classes. The tests that use it compare only
// rule numbers, so it does not matter that no rule 11 exists for its first reference.
const std::string kSourceRule = "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n";

TEST(ReadGrammar, NotesTheFirstRuleWhoseNumberIsNotItsPosition) {
  // The word classes without the first, SUBSTANTIV_SACHE.
  const std::string from3 = WordClasses().substr(WordClasses().find("   3 "));
  // Positions 1 to 5000 are numbered correctly here; the case appends a rule numbered 5002, which
  // stands at position 5001.
  std::string long_grammar = kStart;
  for (int k = 2; k <= 5000; ++k) long_grammar += std::to_string(k) + " R W 1 1 0 0 0\r\n#\r\n";
  struct Case {
    const char* name;
    std::string text;
    int position;  // 0: none misnumbered
    // The token as it stands in the file, not its value, so a name such as "SATZ" can appear here;
    // empty when no rule is misnumbered.
    const char* number;
  } cases[] = {
      {"empty", "", 0, ""},
      {"start rule only", kStart, 0, ""},
      {"consistent", kStart + WordClasses() + kSourceRule, 0, ""},
      {"straight from umsetzen", kStart + kSourceRule, 2, "10"},
      {"one word class missing", kStart + from3 + kSourceRule, 2, "3"},
      {"the last rule misnumbered", kStart + WordClasses() + "  11 X Y 1 1 0 0 0\r\n#\r\n", 10, "11"},
      {"a number with leading zeros or a plus", "0001 SATZ 2 : 0 0 0 |\r\n#\r\n+2 W HAUS 1 1 0 0 0\r\n#\r\n", 0,
       ""},
      {"a number in hexadecimal", kStart + "  $2 W HAUS 1 1 0 0 0\r\n#\r\n$03 W HAUS 1 1 0 0 0\r\n#\r\n", 0, ""},
      {"a name where the number belongs", "SATZ 2 : 0 0 0 |\r\n#\r\n", 1, "SATZ"},
      // The loader passes over a "#" where a rule's number stands.
      {"a # where the number stands", kStart + "#\r\n   2 W HAUS 1 1 0 0 0\r\n#\r\n", 0, ""},
      {"a # before a misnumbered rule", kStart + "#\r\n   3 W HAUS 1 1 0 0 0\r\n#\r\n", 2, "3"},
      // A "#" among the tokens of a word is no rule end: the rule ends at
      // the "#" after them.
      {"a # among the data of a word", "   1 S WORT 1 1 # 0 0\r\n#\r\n   2 T X 1 1 0 0 0\r\n#\r\n", 0, ""},
      {"a # among the data after a colon", "   1 S 2 : 0 0 # |\r\n#\r\n   3 T X 1 1 0 0 0\r\n#\r\n", 2, "3"},
      {"several alternatives", "   1 S 2 : 0 0 0 |\r\n    2 2 : 0 0 0 |\r\n    W 1 1 0 0 0\r\n#\r\n   5 T\r\n", 2,
       "5"},
      {"a rule cut off by the end of the file", kStart + "  1", 2, "1"},
      {"far into the file", long_grammar + "5002 R W 1 1 0 0 0\r\n#\r\n", 5001, "5002"},
  };
  // Only the first mismatch counts: without word class 2 every later class is off by one as well,
  // yet position 2 with "3" is what stays. Some texts end inside a rule, and the finding for that
  // is not checked here.
  for (const Case& c : cases) {
    const RuleGraph g = LoadText(c.text);
    EXPECT_EQ(g.first_misnumbered.position, c.position) << c.name;
    EXPECT_EQ(g.first_misnumbered.number, c.number) << c.name;
  }
}

TEST(ReadGrammar, LoadsMoreThanAThousandRules) {
  std::string text;
  // Each rule is one terminal without references, so only the number of rules is put to the test.
  for (int k = 1; k <= 1500; ++k) text += std::to_string(k) + " R W 1 1 0 0 0\r\n#\r\n";
  RuleGraph g = LoadText(text);
  EXPECT_EQ(RuleCount(g), 1500);
}

// Everything the loader records, as text.
std::string Everything(const RuleGraph& g) {
  std::string s = Describe(g) + " / bounds";
  // Describe leaves out the bounds of sequences, so they are listed here for every alternative.
  for (const AlternativeNode& node : g.alternatives)
    s += " " + std::to_string(node.min) + "," + std::to_string(node.max);
  s += " / rules";
  for (uint32_t begin : g.rule_begin) s += " " + std::to_string(begin);
  s += " / splices";
  SpliceWalk walk(g.splices);
  for (Splice splice; walk.Next(&splice);) {
    // Offset, length and kind together show a token that was split or shifted, even when the
    // structure comes out the same.
    s += " " + std::to_string(splice.offset) + "+" + std::to_string(splice.length) + ":" +
         std::to_string(static_cast<int>(splice.kind));
  }
  return s + " / size " + std::to_string(g.text_size);
}

TEST(ReadGrammar, FromAFileAsFromMemory) {
  // Rules, tokens and places across the borders of many buffer loads.
  std::string text;
  // Stops at the first text of at least 300000 bytes, taking the next seed for each piece.
  for (unsigned seed = 1; text.size() < 300000; ++seed) text += testing::TokenSoup(seed, 40, true);
  common::Reader in = testing::FileReader(text);
  auto out = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(out, "Konsole");
  const RuleGraph g = ReadGrammar(in, console);
  in.Close();
  // The graph is compared after the input was closed, so it must not depend on the reader. The
  // text size is part of the comparison.
  EXPECT_EQ(Everything(g), Everything(LoadText(text)));
}

// What OpenGrammar does to the files: nothing.
struct Opened {
  // Declared before the opened files, so it is destroyed after them.
  common::MemoryFileSystem fs;
  std::optional<GrammarFiles> files;
  void Run() { files = OpenGrammar("K", fs); }
};

TEST(OpenGrammar, OpensTheGrammarAndChangesNothing) {
  Opened b;
  // The second rule is cut off, which the loader would report; opening must succeed all the same,
  // since it does not judge the rules.
  b.fs.Set("K.GRA", "1 A W 1 1 0 0 0 # 2 B");
  b.fs.Set("K.BAK", "older");
  b.Run();
  ASSERT_TRUE(b.files.has_value());
  EXPECT_EQ(b.files->grammar, "K.GRA");
  EXPECT_EQ(b.files->backup, "K.BAK");
  // Comparing the whole map also catches an extra file left behind, not just a changed one.
  EXPECT_EQ(b.fs.Files(), (std::map<std::string, std::string>{{"K.BAK", "older"}, {"K.GRA", "1 A W 1 1 0 0 0 # 2 B"}}));
  // The open file is what was read, whatever K.GRA holds by now.
  b.fs.Set("K.GRA", "changed");
  // The first byte of the old text is "1"; reading the new one would give "c".
  EXPECT_EQ(b.files->input.Get(), '1');
}

TEST(OpenGrammar, NoGrammarWhenItCannotBeReadOrIsTheBackup) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    // The name of the file to block, or null when none is.
    const char* blocked;
    bool linked;
  };
  const Case cases[] = {
      {"a missing grammar", {{"K.BAK", "the last good grammar"}}, nullptr, false},
      {"a grammar that cannot be read", {{"K.GRA", "1 A W 1 1 0 0 0 #"}}, "K.GRA", false},
      {"grammar and backup one file", {{"K.GRA", "1 A W 1 1 0 0 0 #"}, {"K.BAK", "1 A W 1 1 0 0 0 #"}}, nullptr,
       true},
  };
  for (const Case& c : cases) {
    Opened b;
    for (const auto& [name, text] : c.files) b.fs.Set(name, text);
    // Both names were given the same text, so the link leaves the contents equal to c.files and
    // the last check still holds.
    if (c.linked) b.fs.Link("K.BAK", "K.GRA");
    if (c.blocked != nullptr) b.fs.Block(c.blocked);
    b.Run();
    EXPECT_FALSE(b.files.has_value()) << c.name;
    // A refusal must leave the files alone too, above all a backup that is the only copy left.
    EXPECT_EQ(b.fs.Files(), c.files) << c.name;
  }
}

}  // namespace
}  // namespace syllables
