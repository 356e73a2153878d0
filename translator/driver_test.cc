// SPDX-License-Identifier: MIT
#include "translator/driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/testing/memory_filesystem.h"
#include "common/run_error.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::Lines;
using testing::MemoryConsole;

// Anrede is used before its definition, which works because the first pass collects the rule names
// before the second writes their numbers. The two rules get 10 and 11 in source order.
const std::string kTwoRules = "Gruss Anrede : 1 | # Anrede _Herr 1 1 0 0 0 #";

// `files_after` is the complete content of the file system, so a case also fails on a file left
// behind or a changed source.
struct DriverCase {
  const char* name;
  std::vector<std::string> words;
  /// The files before the run.
  std::map<std::string, std::string> files;
  std::string console;
  /// The files after the run.
  std::map<std::string, std::string> files_after;
};

TEST(RunUmsetzen, ConsoleTranscripts) {
  // The start rule refers to 10, the number of the first rule in the source, and is written even
  // when the source holds no rule.
  const std::string start = Lines({"   1 SATZ 10 : 0 0 0 |", "#", ""});
  const std::string two_rules_grammar =
      start + Lines({"  10 GRUSS   11 : 0 0 1", "|", "#", "  11 ANREDE HERR 1 1 0 0 0", "#"});
  const std::string banner = "Umsetzen         : ";
  // The banner line stays open during the first pass, so with no source "Diskfehler" follows
  // ".GRA" directly; the rule count then gets its own line and the second pass adds
  // "Diskettenfehler". The overlong token has 101 characters, one more than the longest accepted.
  // A reference to an undefined rule, such as NICHTS, is written as 1. The word "test.bgr" leads
  // to TEST.BGR.BGR, because the extension is appended to the word as it stands.
  const DriverCase cases[] = {
      {"no word", {}, {{"X.BGR", kTwoRules}},
       Lines({banner + "Parameter: Name der Datei (ohne Extension)"}), {{"X.BGR", kTwoRules}}},
      {"two words", {"beispiel", "x"}, {{"BEISPIEL.BGR", kTwoRules}},
       Lines({banner + "Parameter: Name der Datei (ohne Extension)"}),
       {{"BEISPIEL.BGR", kTwoRules}}},
      {"normal run", {"beispiel"}, {{"BEISPIEL.BGR", kTwoRules}},
       Lines({banner + "BEISPIEL.BGR  -->  BEISPIEL.GRA  (2) Regeln"}),
       {{"BEISPIEL.BGR", kTwoRules}, {"BEISPIEL.GRA", two_rules_grammar}}},
      {"source missing", {"name"}, {},
       Lines({banner + "NAME.BGR  -->  NAME.GRADiskfehler", "  (0) Regeln", "Diskettenfehler"}),
       {}},
      {"only blanks and line ends", {"leer"}, {{"LEER.BGR", " \r\n\r\n"}},
       Lines({banner + "LEER.BGR  -->  LEER.GRA  (0) Regeln"}),
       {{"LEER.BGR", " \r\n\r\n"}, {"LEER.GRA", start}}},
      {"overlong token", {"lang"}, {{"LANG.BGR", "A " + std::string(101, 'x') + " : 0 | #"}},
       Lines({banner + "LANG.BGR  -->  LANG.GRA", "Fehler : ", std::string(101, 'X'),
              "ist zu lang\x07", "", "  (1) Regeln",
              "Regel " + std::string(101, 'X') + " nicht definiert."}),
       {{"LANG.BGR", "A " + std::string(101, 'x') + " : 0 | #"},
        {"LANG.GRA", start + Lines({"  10 A    1 : 0 0 0", "|", "#"})}}},
      {"condition message continues the banner", {"b"}, {{"B.BGR", "A (genus-x) Verb : 0 | #"}},
       banner + "B.BGR  -->  B.GRA\x07" +
           Lines({"Fehler Moeglichkeit unbekannt.", "X", "", "  (1) Regeln"}),
       {{"B.BGR", "A (genus-x) Verb : 0 | #"},
        {"B.GRA", start + Lines({"  10 A ( GENUS-X    7 : 0 0 0", "|", "#"})}}},
      {"undefined references and a cut-off rule", {"c"}, {{"C.BGR", "A Nichts : 0 | # B"}},
       Lines({banner + "C.BGR  -->  C.GRA  (2) Regeln", "Regel NICHTS nicht definiert.",
              "Fehler : Dateiende mitten in Regel B"}),
       {{"C.BGR", "A Nichts : 0 | # B"},
        {"C.GRA", start + Lines({"  10 A    1 : 0 0 0", "|", "#", "  11 B ", "#"})}}},
      {"only a-z are raised", {"b\x84r"}, {{"B\x84R.BGR", ""}},
       Lines({banner + "B\x84R.BGR  -->  B\x84R.GRA  (0) Regeln"}),
       {{"B\x84R.BGR", ""}, {"B\x84R.GRA", start}}},
      {"an extension in the word stays", {"test.bgr"}, {{"TEST.BGR", kTwoRules}},
       Lines({banner + "TEST.BGR.BGR  -->  TEST.BGR.GRADiskfehler", "  (0) Regeln",
              "Diskettenfehler"}),
       {{"TEST.BGR", kTwoRules}}},
      {"a folder in front carries over", {"sub\\gram"}, {{"SUB\\GRAM.BGR", ""}},
       Lines({banner + "SUB\\GRAM.BGR  -->  SUB\\GRAM.GRA  (0) Regeln"}),
       {{"SUB\\GRAM.BGR", ""}, {"SUB\\GRAM.GRA", start}}},
  };
  for (const DriverCase& c : cases) {
    common::MemoryFileSystem fs;
    for (const auto& [name, content] : c.files) fs.Set(name, content);
    MemoryConsole console;
    // The status is 0 for a missing source and a wrong word count too; what went wrong shows in
    // the console text.
    EXPECT_EQ(RunUmsetzen(c.words, fs, console.writer), 0) << c.name;
    EXPECT_EQ(console.Text(), c.console) << c.name;
    EXPECT_EQ(fs.Files(), c.files_after) << c.name;
  }
}

TEST(RunUmsetzen, BaseNameKeeps130Characters) {
  // The word is ten characters over kMaxBaseNameLength. The source is stored under the
  // 130-character name, so the run finds it only if the word is cut before ".BGR" is appended.
  std::string word(140, 'n');
  std::string base(130, 'N');
  common::MemoryFileSystem fs;
  fs.Set(base + ".BGR", "");
  MemoryConsole console;
  RunUmsetzen({word}, fs, console.writer);
  // The rule count straight after the banner, with no "Diskfehler" between them, shows that the
  // source was opened.
  EXPECT_EQ(console.Text(),
            Lines({"Umsetzen         : " + base + ".BGR  -->  " + base + ".GRA  (0) Regeln"}));
  EXPECT_TRUE(fs.Get(base + ".GRA"));
}

TEST(RunUmsetzen, EachRunNumbersItsLabelsFromOne) {
  common::MemoryFileSystem fs;
  fs.Set("L.BGR", "A _%%x 1 1 0 0 0 #");
  // Both runs share one process and one file system, so a label counter that outlived a run would
  // make the second write %%0002X.
  for (int run = 0; run < 2; ++run) {
    MemoryConsole console;
    RunUmsetzen({"l"}, fs, console.writer);
    EXPECT_EQ(fs.Get("L.GRA"),
              Lines({"   1 SATZ 10 : 0 0 0 |", "#", "", "  10 A %%0001X 1 1 0 0 0", "#"}));
  }
}

// The run stops, and the grammar of an earlier run stays as it was.
TEST(RunUmsetzen, AFullDiskStopsTheRunAndKeepsTheOldGrammar) {
  common::MemoryFileSystem fs(10);
  fs.Set("V.BGR", "A Verb : 0 | #");
  fs.Set("V.GRA", "old");
  MemoryConsole console;
  // A failing write leaves the run as an exception, unlike a missing source, which is reported on
  // the console with status 0.
  EXPECT_THROW(RunUmsetzen({"v"}, fs, console.writer), common::RunError);
  // Comparing the whole map also shows that no partly written file remains beside the old grammar.
  EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{"V.BGR", "A Verb : 0 | #"}, {"V.GRA", "old"}}));
}

}  // namespace
}  // namespace translator
