// SPDX-License-Identifier: MIT
#include "translator/second_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/testing/memory_filesystem.h"
#include "translator/first_pass.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;

// Written in front of every grammar, even that of an empty source, so the cases list only what
// follows. Its reference 10 is the number of the first source rule.
const std::string kStartRule = Lines({"   1 SATZ 10 : 0 0 0 |", "#", ""});

struct Translated {
  std::string grammar;
  /// The messages of the second pass alone.
  std::string console;
};

// Both passes over `source` as T.BGR.
Translated Translate(const std::string& source) {
  // The first pass must be through the whole source before the second begins, since a rule may
  // refer to one further down. The source is opened twice because each pass reads its own reader
  // from the start.
  common::MemoryFileSystem fs;
  fs.Set("T.BGR", source);
  auto rules = std::make_unique<RuleTable>();
  // Two consoles keep the messages of the first pass out of the result.
  MemoryConsole first, second;
  CollectRules(fs.OpenRead("T.BGR").Take(), first.report, *rules);
  SourceFiles files{fs.OpenRead("T.BGR").Take(), {}, "T.GRA"};
  TranslateGrammar(files, fs, second.report, *rules);
  return {fs.Get("T.GRA").value_or("(keine Datei)"), second.Text()};
}

// The indent of a further alternative is as wide as the rule's number and name with their blanks:
// 4 + 1 + 4 + 1 = 10 for HAUS, 7 for A.
std::string Blanks(int n) { return std::string(n, ' '); }

struct TranslateCase {
  const char* name;
  std::string source;
  std::string grammar;  // without the start rule
  // The whole console text in the layout test, but only the name of the cut-off rule in the
  // end-of-file test, which adds the rest of the message itself.
  std::string console;
};

// Two tokens follow a colon: the first is written behind "0 0", the second on a line of its own,
// whatever they are, so ": a b" gives ": 0 0 A" and "B". A terminal takes five data tokens just as
// blindly, so in "_x 1 2 3 4 # #" the first sharp is data and only the second ends the rule.
TEST(TranslateGrammar, LayoutOfRulesAlternativesAndItems) {
  // A word is marked when the third character of its token, underscore included, is a percent
  // sign: "_a%b" becomes "%%0002B", while "_%haus" keeps its sign and gets no label. In the LEER
  // case the first pass has stored VERB as rule 11, so the reference gives 11 and not the word
  // class's 7. The literal with byte 26 is split because B is a hex digit and would be drawn into
  // the escape.
  const TranslateCase cases[] = {
      {"greeting example",
       "{ Beispiel: zwei Regeln }\r\n"
       "Gruss\r\n"
       "   Anrede (numerus-singular) VERB : 1 |\r\n"
       "   _%%hallo 2 2 0 0 0\r\n"
       "#\r\n"
       "Anrede\r\n"
       "   _Herr 1 1 0 0 0\r\n"
       "   _Frau 1 1 0 0 0\r\n"
       "#\r\n",
       Lines({"  10 GRUSS   11 ( NUMERUS-SINGULAR    7 : 0 0 1", "|",
              "           %%0001HALLO 2 2 0 0 0", "#", "  11 ANREDE HERR 1 1 0 0 0",
              "            FRAU 1 1 0 0 0", "#"}),
       ""},
      {"statement example",
       "Aussage Subjekt Verb : 0 | #\r\n"
       "Subjekt Artikel (kasus-nominativ) Substantiv_Person : 0 |\r\n"
       "        Substantiv_Eigenname : 0 | #\r\n"
       "Artikel _%%der 1 1 0 0 0 _die 1 1 0 0 0 #\r\n",
       Lines({"  10 AUSSAGE   11    7 : 0 0 0", "|", "#",
              "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 0 0 0", "|",
              "                6 : 0 0 0", "|", "#", "  12 ARTIKEL %%0001DER 1 1 0 0 0",
              "             DIE 1 1 0 0 0", "#"}),
       ""},
      {"empty source", "", "", ""},
      {"comment and separators after the last sharp", "A Verb : 0 | #\r\n{ Ende }\r\n)",
       Lines({"  10 A    7 : 0 0 0", "|", "#"}), ""},
      {"byte 26 ends the source", "A Verb : 0 | #\r\n\x1A" "B Verb : 0 | #",
       Lines({"  10 A    7 : 0 0 0", "|", "#"}), ""},
      {"marked words and the third character",
       "Haus _%%haus 1 1 0 0 0 _a%b 1 1 0 0 0 _%haus 1 1 0 0 0 _% 1 1 0 0 0 _%% 1 1 0 0 0 #",
       Lines({"  10 HAUS %%0001HAUS 1 1 0 0 0", Blanks(10) + "%%0002B 1 1 0 0 0",
              Blanks(10) + "%HAUS 1 1 0 0 0", Blanks(10) + "% 1 1 0 0 0",
              Blanks(10) + "%%0003 1 1 0 0 0", "#"}),
       ""},
      {"labels count across rules", "A _%%a 1 1 0 0 0 # B _%%b 1 1 0 0 0 #",
       Lines({"  10 A %%0001A 1 1 0 0 0", "#", "  11 B %%0002B 1 1 0 0 0", "#"}), ""},
      {"colon closing after a terminal", "W _wort 1 1 0 0 0 : a b #",
       Lines({"  10 W WORT 1 1 0 0 0", ": 0 0 A", "B", "#"}), ""},
      {"colon items", "K :x Verb : 0 | : Verb : 0 | #",
       Lines({"  10 K :X    7 : 0 0 0", "|", Blanks(7) + ":    7 : 0 0 0", "|", "#"}), ""},
      {"sharp right after the name is a reference; the first pass takes VERB for a rule",
       "Leer # Verb : 0 | #",
       Lines({"  10 LEER    1   11 : 0 0 0", "|", "#"}), Lines({"Regel # nicht definiert."})},
      {"three alternatives after a terminal", "Drei _eins 2 2 0 0 0 Verb : 0 | _zwei 1 1 0 0 0 #",
       Lines({"  10 DREI EINS 2 2 0 0 0", Blanks(10) + "   7 : 0 0 0", "|",
              Blanks(10) + "ZWEI 1 1 0 0 0", "#"}),
       ""},
      {"items in front of a terminal", "V (genus-neutrum) Verb _ding 1 1 0 0 0 #",
       Lines({"  10 V ( GENUS-NEUTRUM    7 DING 1 1 0 0 0", "#"}), ""},
      {"long names, undefined references, a rule named like a word class",
       "ABCDEFGHIJKLMNOPQRSTUVWXY ABCDEFGHIJKLMNOPQRST ABCDEFGHIJKLMNOPQRSTUVWXY Satz : 0 | #\r\n"
       "Verb _geht 1 1 0 0 0 #\r\n"
       "X Verb | : 0 | #\r\n",
       Lines({"  10 ABCDEFGHIJKLMNOPQRSTUVWXY   10    1    1 : 0 0 0", "|", "#",
              "  11 VERB GEHT 1 1 0 0 0", "#", "  12 X   11    1 : 0 0 0", "|", "#"}),
       Lines({"Regel ABCDEFGHIJKLMNOPQRSTUVWXY nicht definiert.", "Regel SATZ nicht definiert.",
              "Regel | nicht definiert."})},
      {"a sharp among the data tokens", "A _x 1 2 3 4 # #", Lines({"  10 A X 1 2 3 4 #", "#"}),
       ""},
  };
  for (const TranslateCase& c : cases) {
    Translated got = Translate(c.source);
    EXPECT_EQ(got.grammar, kStartRule + c.grammar) << c.name;
    EXPECT_EQ(got.console, c.console) << c.name;
  }
}

// What was read before the end is kept, the rule is still closed with a sharp, and one message
// names it. "_wort 1 1 0" lacks two of its five data tokens. A rule whose last alternative is
// complete also counts as cut off when its sharp is missing, and an unclosed comment acts like the
// end of the file.
TEST(TranslateGrammar, TheEndOfTheFileCutsOffARule) {
  const TranslateCase cases[] = {
      {"no sharp after the last closing", "A Verb : 0 | # B Verb : 0 |",
       Lines({"  10 A    7 : 0 0 0", "|", "#", "  11 B    7 : 0 0 0", "|", "#"}), "B"},
      {"nothing after the name", "A Verb : 0 | # B",
       Lines({"  10 A    7 : 0 0 0", "|", "#", "  11 B ", "#"}), "B"},
      {"missing data tokens of a terminal", "Wort _wort 1 1 0",
       Lines({"  10 WORT WORT 1 1 0", "#"}), "WORT"},
      {"missing data token of a colon closing", "A Verb : 0",
       Lines({"  10 A    7 : 0 0 0", "#"}), "A"},
      {"an unclosed comment", "A Verb { : 0 | #", Lines({"  10 A    7 ", "#"}), "A"},
      {"after an item", "A Verb", Lines({"  10 A    7 ", "#"}), "A"},
  };
  for (const TranslateCase& c : cases) {
    Translated got = Translate(c.source);
    EXPECT_EQ(got.grammar, kStartRule + c.grammar) << c.name;
    EXPECT_EQ(got.console, Lines({"Fehler : Dateiende mitten in Regel " + c.console})) << c.name;
  }
}

// A label shows the last four digits of the count: word 10000 gets "%%0000" and word 10001
// "%%0001" again. The count itself must go on past 32767 without turning negative, and across the
// rule boundary: the word of B is number 32769 and gets "%%2769".
TEST(TranslateGrammar, LabelsPastTheSixteenBitCount) {
  // Marked words W1, W2, ... of one rule, and one of a second rule.
  std::string source = "A";
  for (int k = 1; k <= 32768; ++k) source += " _%%w" + std::to_string(k) + " 1 1 0 0 0";
  source += " # B _%%x 1 1 0 0 0 #";
  Translated got = Translate(source);
  // Only the stretches around the turning points are looked for, not the whole grammar.
  for (const std::string& lines :
       {Lines({"  10 A %%0001W1 1 1 0 0 0", Blanks(7) + "%%0002W2 1 1 0 0 0"}),
        Lines({Blanks(7) + "%%9999W9999 1 1 0 0 0", Blanks(7) + "%%0000W10000 1 1 0 0 0",
               Blanks(7) + "%%0001W10001 1 1 0 0 0"}),
        Lines({Blanks(7) + "%%2767W32767 1 1 0 0 0", Blanks(7) + "%%2768W32768 1 1 0 0 0", "#",
               "  11 B %%2769X 1 1 0 0 0", "#"})})
    EXPECT_NE(got.grammar.find(lines), std::string::npos) << lines;
}

// The table is full at 2000 rules, yet the second pass still writes rule 2001 under its number,
// 2001 + 9 = 2010. References to R2000 find 2009; those to R2001 fall back to 1.
TEST(TranslateGrammar, RulesPastTheTableAreNumberedOnButNotFound) {
  std::string source;
  for (int k = 1; k <= 2001; ++k) source += "R" + std::to_string(k) + " R2000 R2001 : 0 | #\r\n";
  Translated got = Translate(source);
  EXPECT_NE(got.grammar.find(Lines({"2009 R2000 2009    1 : 0 0 0", "|", "#",
                                    "2010 R2001 2009    1 : 0 0 0", "|", "#"})),
            std::string::npos);
  std::string undefined = Lines({"Regel R2001 nicht definiert."});
  std::string all_undefined;
  // Each of the 2001 rules refers to R2001 once, so the message comes 2001 times.
  for (int k = 1; k <= 2001; ++k) all_undefined += undefined;
  EXPECT_EQ(got.console, all_undefined);
}

TEST(TranslateGrammar, FilesThatCannotBeOpenedOrCreated) {
  {
    // With no T.BGR there is no source, and TranslateGrammar must return before it starts a
    // target, so no T.GRA may appear.
    common::MemoryFileSystem fs;
    RuleTable rules;
    MemoryConsole console;
    SourceFiles files{fs.OpenRead("T.BGR").Take(), {}, "T.GRA"};
    TranslateGrammar(files, fs, console.report, rules);
    EXPECT_EQ(console.Text(), Lines({"Diskettenfehler"}));
    EXPECT_FALSE(fs.Get("T.GRA"));
  }
  {
    common::MemoryFileSystem fs;
    fs.Set("T.BGR", "A Verb : 0 | #");
    fs.Set("T.GRA", "alt");
    fs.Block("T.GRA");
    // No first pass is needed: only the message and the target are checked.
    RuleTable rules;
    MemoryConsole console;
    SourceFiles files{fs.OpenRead("T.BGR").Take(), {}, "T.GRA"};
    TranslateGrammar(files, fs, console.report, rules);
    EXPECT_EQ(console.Text(), Lines({"Diskettenfehler"}));
    // The old grammar must outlive a failed run, since a new one replaces it only when complete.
    EXPECT_EQ(fs.Get("T.GRA"), "alt");
  }
}

}  // namespace
}  // namespace translator
