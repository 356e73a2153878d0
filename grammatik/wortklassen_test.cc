// SPDX-License-Identifier: MIT
#include "grammatik/wortklassen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "grammatik/data_files.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

// Checks how the eight word-class rules, 2 to 9, are put into a translated grammar behind its
// start rule, and where data files are looked for. Grammars and classes are assembled from the
// same text pieces, so an expected output is the plain concatenation of start rule, classes and
// remaining rules. The insertion tests go through one helper that runs against an in-memory file
// system and hands back exit status and error text together. Status 2 goes with a file that cannot
// be read or written, status 1 with contents that are refused.
const std::string kStart = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
const std::string kRule = "  10 A   2 : 0 0 0\r\n|\r\n#\r\n";
// Eight word classes that pass their check.
const std::string kClasses = [] {
  std::string text;
  for (int k = 2; k <= 9; ++k)
    text += "   " + std::to_string(k) + " " + std::string(translator::kWordClasses[static_cast<size_t>(k - 2)]) +
            " WORT 1 1 0 0 0\r\n#\r\n";
  return text;
}();

TEST(JudgeHead, TellsTheStartRuleFromWhatIsNot) {
  const struct {
    std::string head;
    GrammarHead judged;
  } cases[] = {
      {kStart + kRule, GrammarHead::kReady},
      {kStart, GrammarHead::kReady},
      // Filled in by silben already, and still without word classes.
      {"   1 SATZ 10 : 3 1000 0 |\r\n#\r\n\r\n", GrammarHead::kReady},
      {kStart + kClasses, GrammarHead::kHasWordClasses},
      {"   1 SATZ 10 : 0 0 0 |\n#\n\n  10 A", GrammarHead::kLfOnly},
      {"   1 SATZ 10 : 0 0 0 |\n#\r\n\r\n  10 A", GrammarHead::kLfOnly},
      {"   1 SATZ 10 : 0 0 0 |\r\n#\n\n", GrammarHead::kLfOnly},
      {"   1 SATZ 10 : 0 0 0 |\r\n#\r\n\n", GrammarHead::kLfOnly},
      {"", GrammarHead::kNoStartRule},
      {"   1 SATZ 10 : 0 0 0 |", GrammarHead::kNoStartRule},
      {"   1 SATZ 10 : 0 0 0 |\r\n#\r\n", GrammarHead::kNoStartRule},
      {"   1 SATZ 10 : 0 0 0 |\r\n# x\r\n\r\n", GrammarHead::kNoStartRule},
      {"   1 SATZ 10 : 0 0 0 |\r\n#\r\n \r\n", GrammarHead::kNoStartRule},
      {"Aussage _a 1 1 0 0 0 #\n", GrammarHead::kNoStartRule},
      {"  10 AUSSAGE   11 : 0 0 0\r\n|\r\n#\r\n", GrammarHead::kNoStartRule},
      {"1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n", GrammarHead::kNoStartRule},
  };
  // A single bare LF in any of the three head lines is enough for kLfOnly, while a missing blank
  // line or a rule number without its leading blanks gives kNoStartRule.
  for (const auto& c : cases) {
    size_t length = 0;
    EXPECT_EQ(JudgeHead(c.head, &length), c.judged) << c.head;
    // The length is compared only for heads built on kStart; the head with 3 1000 0 is ready too,
    // but has a different length.
    if (c.judged == GrammarHead::kReady && c.head.starts_with(kStart)) {
      EXPECT_EQ(length, kStart.size());
    }
  }
}

struct Outcome {
  int status;
  std::string err;
};

Outcome Insert(common::MemoryFileSystem& fs, const std::string& in, const std::string& out) {
  auto err = std::make_shared<std::string>();
  common::Writer writer = common::MemoryWriter(err, "err");
  const int status = InsertWordClasses(fs, in, out, "KLASSEN", "wk", writer);
  // Closed before *err is copied, so that the text compared is complete.
  writer.Close();
  return {status, *err};
}

TEST(InsertWordClasses, PutsTheClassesAfterTheStartRuleAlsoInPlace) {
  common::MemoryFileSystem fs;
  fs.Set("KLASSEN", kClasses);
  fs.Set("IN.GRA", kStart + kRule);
  Outcome r = Insert(fs, "IN.GRA", "OUT.GRA");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(fs.Get("OUT.GRA"), kStart + kClasses + kRule);
  EXPECT_EQ(fs.Get("IN.GRA"), kStart + kRule);

  // Input and output are now the same name, so the grammar has to be read in full although its own
  // file is being replaced.
  r = Insert(fs, "IN.GRA", "IN.GRA");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(fs.Get("IN.GRA"), kStart + kClasses + kRule);
  // A second time the classes are found there; the file stays.
  r = Insert(fs, "IN.GRA", "IN.GRA");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "wk: IN.GRA enthaelt schon eine Regel 2: die Wortklassen sind schon eingefuegt\n");
  EXPECT_EQ(fs.Get("IN.GRA"), kStart + kClasses + kRule);
  // KLASSEN, IN.GRA and OUT.GRA: neither the replacement nor the refused run leaves an extra file
  // behind.
  EXPECT_EQ(fs.Files().size(), 3u);
}

TEST(InsertWordClasses, ALongGrammarIsCopiedWhole) {
  common::MemoryFileSystem fs;
  fs.Set("KLASSEN", kClasses);
  std::string rules;
  // 20000 rules of 26 bytes make 520000 bytes behind the start rule, so a copy that stopped after
  // the head or a first part would show.
  for (int i = 0; i < 20000; ++i) rules += kRule;
  fs.Set("IN.GRA", kStart + rules);
  EXPECT_EQ(Insert(fs, "IN.GRA", "IN.GRA").status, 0);
  EXPECT_EQ(fs.Get("IN.GRA"), kStart + kClasses + rules);
}

TEST(InsertWordClasses, WritesNothingWhenItCannot) {
  const struct {
    // Empty means that IN.GRA does not exist at all, not that it is an empty file.
    std::string in;
    bool classes;  // KLASSEN is kClasses, or one rule short of them when `short_classes`
    bool short_classes;
    bool blocked_out;
    int status;
    // Compared as a prefix, so a row may give just the beginning of the message, as the last one
    // does.
    std::string err;
  } cases[] = {
      {"", true, false, false, 2, "wk: IN.GRA kann nicht gelesen werden: No such file or directory\n"},
      {kStart, false, false, false, 2,
       "wk: die Wortklassen KLASSEN koennen nicht gelesen werden: No such file or directory\n"},
      {"  10 A _a 1 1 0 0 0\r\n#\r\n", true, false, false, 1,
       "wk: IN.GRA beginnt nicht mit der Startregel SATZ, wie umsetzen sie schreibt\n"},
      {"   1 SATZ 10 : 0 0 0 |\n#\n\n", true, false, false, 1,
       "wk: die Zeilen von IN.GRA enden nur mit LF; eine uebersetzte Grammatik hat CR LF: umwandeln mit "
       "sed 's/\\r*$/\\r/'\n"},
      {"   1 SATZ 10 : 0 0 0 |\r\n#\n\r\n", true, false, false, 1,
       "wk: die Zeile 2 von IN.GRA endet nur mit LF; eine uebersetzte Grammatik hat CR LF: umwandeln mit "
       "sed 's/\\r*$/\\r/'\n"},
      {kStart, true, false, true, 2, "wk: OUT.GRA kann nicht geschrieben werden: keine gewoehnliche Datei (ein Ordner oder ein Geraet)\n"},
      {kStart, true, true, false, 1,
       "wk: KLASSEN:15:1: die Datei endet vor der Regel 9 (ADVERB); die Wortklassen sind acht Regeln, 2 bis 9\n"},
      // The word classes are checked before the grammar is looked at.
      {"", true, true, false, 1, "wk: KLASSEN:15:1: die Datei endet vor der Regel 9"},
  };
  for (const auto& c : cases) {
    common::MemoryFileSystem fs;
    // Cutting at rule 9 leaves seven rules on 14 lines, hence the reported position 15:1.
    if (c.classes) fs.Set("KLASSEN", c.short_classes ? kClasses.substr(0, kClasses.find("   9 ")) : kClasses);
    if (!c.in.empty()) fs.Set("IN.GRA", c.in);
    if (c.blocked_out) fs.Block("OUT.GRA");
    const Outcome r = Insert(fs, "IN.GRA", "OUT.GRA");
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    // Holds for every row: a refused run must not leave even a partial output.
    EXPECT_FALSE(fs.Get("OUT.GRA").has_value()) << c.err;
  }
}

TEST(DataFiles, AreFoundBesideTheProgramFirst) {
  const std::vector<std::string> folders = DataFolders("/opt/gw/bin/grammatik");
  // Fatal on failure, because the lines below use the first and last entries without checking
  // again.
  ASSERT_GE(folders.size(), 2u);
  // The build tree's copy, and that of an installation with the usual
  // folders.
  EXPECT_NE(std::find(folders.begin(), folders.end(), "/opt/gw/share/grammatikwerkzeuge/"), folders.end());
  EXPECT_TRUE(folders.back().starts_with("/")) << folders.back();
  common::MemoryFileSystem fs;
  // No file exists yet, and the answer is still a path: the last folder serves as the fallback.
  EXPECT_EQ(FindDataFile(fs, "/opt/gw/bin/grammatik", "w.gra"), folders.back() + "w.gra");
  fs.Set(folders[0] + "w.gra", "x");
  // Once the first folder has the file, it wins over the fallback.
  EXPECT_EQ(FindDataFile(fs, "/opt/gw/bin/grammatik", "w.gra"), folders[0] + "w.gra");
  // Without a folder of the program, only the one named by the build.
  EXPECT_EQ(DataFolders(""), std::vector<std::string>{folders.back()});
}

}  // namespace
}  // namespace grammatik
