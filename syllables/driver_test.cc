// SPDX-License-Identifier: MIT
#include "syllables/driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/run_error.h"
#include "common/testing/memory_filesystem.h"

namespace syllables {
namespace {

const std::string kBanner = "Silben z\x84hlen    : ";

struct Outcome {
  int status = -1;
  std::string console;
};

Outcome Silben(const std::vector<std::string>& words, common::FileSystem& fs) {
  auto out = std::make_shared<std::string>();
  common::Writer console = common::Writer::ToMemory(out, "Konsole");
  Outcome run;
  std::vector<std::string> hints;
  run.status = RunSilben(words, fs, console, hints);
  console.Flush();
  run.console = *out;
  return run;
}

const std::string kGrammar =
    "   1 SATZ 2 : 0 0 0 |\r\n#\r\n\r\n   2 A 3 3 : 0 0 0\r\n|\r\n          W 1 1 0 0 0\r\n#\r\n"
    "   3 B W 2 3 0 0 0\r\n#\r\n";
const std::string kAnnotated =
    "   1 SATZ 2 : 1 6 0 |\r\n#\r\n\r\n   2 A 3 3 : 4 6 0\r\n|\r\n          W 1 1 0 0 0\r\n#\r\n"
    "   3 B W 2 3 0 0 0\r\n#\r\n";

TEST(RunSilben, UsageWithoutExactlyOneWordTouchesNoFile) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
    common::MemoryFileSystem fs;
    fs.Set("A.GRA", kGrammar);
    Outcome run = Silben(words, fs);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kBanner + "Parameter: Name der Datei (ohne Extension)\r\n");
    EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{"A.GRA", kGrammar}}));
  }
}

TEST(RunSilben, AnnotatesTheGrammarAndKeepsTheOldOne) {
  common::MemoryFileSystem fs;
  fs.Set("KUNDE.GRA", kGrammar);
  fs.Set("KUNDE.BAK", "older backup");
  Outcome run = Silben({"kunde"}, fs);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, kBanner + "KUNDE.GRA  -->  KUNDE.GRA\r\n");
  EXPECT_EQ(fs.Files(),
            (std::map<std::string, std::string>{{"KUNDE.BAK", kGrammar}, {"KUNDE.GRA", kAnnotated}}));
  // Run again on its own output: nothing changes.
  run = Silben({"KUNDE"}, fs);
  EXPECT_EQ(run.console, kBanner + "KUNDE.GRA  -->  KUNDE.GRA\r\n");
  EXPECT_EQ(fs.Files(),
            (std::map<std::string, std::string>{{"KUNDE.BAK", kAnnotated}, {"KUNDE.GRA", kAnnotated}}));
}

TEST(RunSilben, RaisesOnlyAsciiLettersAndKeepsTheWholeWord) {
  struct Case {
    std::string word;
    std::string base;
  };
  const Case cases[] = {
      {"k\x84se", "K\x84SE"},
      {"Stra\xe1" "e", "STRA\xe1" "E"},
      {"kunde.gra", "KUNDE.GRA"},
      {std::string(300, 'x'), std::string(255, 'X')},
  };
  for (const Case& c : cases) {
    common::MemoryFileSystem fs;
    fs.Set(c.base + ".GRA", kGrammar);
    Outcome run = Silben({c.word}, fs);
    EXPECT_EQ(run.console, kBanner + c.base + ".GRA  -->  " + c.base + ".GRA\r\n");
    EXPECT_EQ(fs.Get(c.base + ".GRA"), kAnnotated) << c.base;
    EXPECT_EQ(fs.Get(c.base + ".BAK"), kGrammar) << c.base;
  }
}

TEST(RunSilben, MissingGrammarKeepsTheBackup) {
  common::MemoryFileSystem fs;
  fs.Set("K.BAK", kGrammar);
  Outcome run = Silben({"k"}, fs);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, kBanner + "K.GRA  -->  K.GRA\r\nDiskfehler\r\n");
  EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{"K.BAK", kGrammar}}));
}

TEST(RunSilben, WritesTheGrammarEvenWhenItEndsEarly) {
  struct Case {
    std::string text;
    std::string console;
    std::string annotated;
  };
  const Case cases[] = {
      {"", "Unerwartetes Dateiende in Regel 1\r\n", ""},
      {"1 A 2 : 0 0 0 | #\r\n2 B 1 ( X", "Unerwartetes Dateiende in Regel 2\r\n",
       "1 A 2 : 1000 1000 0 | #\r\n2 B 1 ( X"},
  };
  for (const Case& c : cases) {
    common::MemoryFileSystem fs;
    fs.Set("K.GRA", c.text);
    Outcome run = Silben({"k"}, fs);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kBanner + "K.GRA  -->  K.GRA\r\n" + c.console);
    EXPECT_EQ(fs.Get("K.GRA"), c.annotated);
    EXPECT_EQ(fs.Get("K.BAK"), c.text);
  }
}

TEST(RunSilben, AFullDiskStopsTheRunAndLeavesTheFilesAsTheyWere) {
  std::string text;
  for (int k = 1; k <= 100; ++k) text += std::to_string(k) + " A 1 : 0 0 0 | #\r\n";
  common::MemoryFileSystem fs(text.size() / 2);
  fs.Set("K.GRA", text);
  fs.Set("K.BAK", "older");
  EXPECT_THROW(Silben({"k"}, fs), common::RunError);
  EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{"K.BAK", "older"}, {"K.GRA", text}}));
}

TEST(RunSilben, ReportsReferencesOutsideTheRangeAfterTheBanner) {
  common::MemoryFileSystem fs;
  fs.Set("K.GRA", "1 A 2 0 : 0 0 0 | #\r\n2 B W 1 1 0 0 0 #\r\n");
  Outcome run = Silben({"k"}, fs);
  EXPECT_EQ(run.console, kBanner + "K.GRA  -->  K.GRA\r\nregel : 1 nr : 0\r\n");
  EXPECT_EQ(fs.Get("K.GRA"), "1 A 2 0 : 1 1 0 | #\r\n2 B W 1 1 0 0 0 #\r\n");
}

}  // namespace
}  // namespace syllables
