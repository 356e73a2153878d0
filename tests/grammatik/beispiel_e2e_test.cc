// SPDX-License-Identifier: MIT
// The built grammatik beispiel as a user runs it: its sentences of the
// bundled example byte for byte, the same sentences for the same seed, the
// seed it names when none is given, and its errors and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

// Runs the beispiel command of the built grammatik on a copy of the bundled grammar and its word
// classes, and checks its output, errors and status. A test makes one Example, whose constructor
// fills a temporary folder, and then calls Run with the options that matter to it. Run puts the
// command and the shared options before them and the grammar's name after them. The runs of a test
// share that folder, so a listing afterwards shows whether one of them left a file behind.
struct Example {
  // The folder is a member, so it exists before this body runs, although it is declared last.
  Example() {
    e2e::WriteFile(dir / "beispiel.bgr", e2e::ReadFile(EXAMPLE_SOURCE));
    e2e::WriteFile(dir / "KLASSEN.GRA", e2e::ReadFile(EXAMPLE_CLASSES));
  }
  e2e::RunResult Run(std::vector<std::string> args) const {
    e2e::RunOptions options;
    options.cwd = dir.path();
    // No folder for scratch files: the counts are made in memory.
    options.env["TMPDIR"] = dir / "fehlt";
    // The command must come first and the grammar's name last: {"-n", "20"} becomes beispiel
    // -Wno-rekursion --wortklassen=KLASSEN.GRA -n 20 beispiel. The example has a rule that refers
    // to itself, and the tests compare standard error exactly, so that warning is switched off.
    args.insert(args.begin(), {"beispiel", "-Wno-rekursion", "--wortklassen=KLASSEN.GRA"});
    args.push_back("beispiel");
    return e2e::Run(GRAMMATIK_PATH, args, options);
  }
  e2e::TempDir dir;
};

std::string Golden(const std::string& name) { return e2e::ReadFile(std::string(GRAMMATIK_GOLDEN) + "/" + name); }

TEST(GrammatikBeispiel, TheExamplesSentencesAreTheGoldenOnes) {
  const Example example;
  const struct {
    std::vector<std::string> args;
    const char* golden;
  } cases[] = {
      {{"--seed", "1", "-n", "8"}, "beispiel.out"},
      {{"--seed", "2", "-n", "3", "--silben", "7", "--baum"}, "beispiel_silben_baum.out"},
      {{"--abdeckung"}, "beispiel_abdeckung.out"},
      {{"--seed", "2", "-n", "2", "--silben", "4", "--format=json"}, "beispiel_silben.json"},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = example.Run(c.args);
    EXPECT_EQ(r.status, 0) << c.golden << r.err;
    EXPECT_EQ(r.out, Golden(c.golden)) << c.golden;
    // Nothing is expected here because no case draws sentences without a seed; a run that has to
    // choose its own seed names it on standard error.
    EXPECT_EQ(r.err, "") << c.golden;
  }
  EXPECT_EQ(e2e::ListDir(example.dir.path()), (std::vector<std::string>{"KLASSEN.GRA", "beispiel.bgr"}));
}

TEST(GrammatikBeispiel, TheSeedItNamesGivesTheSameSentencesAgain) {
  const Example example;
  const e2e::RunResult first = example.Run({"-n", "20", "--silben", "5-9"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string prefix = "grammatik beispiel: --seed ";
  ASSERT_TRUE(first.err.starts_with(prefix)) << first.err;
  // The seed is the text between the prefix and the end of the first line. With "--seed 42" the
  // prefix takes 27 characters and the line feed is at 29, which leaves two characters, "42".
  const std::string seed = first.err.substr(prefix.size(), first.err.find('\n') - prefix.size());
  EXPECT_EQ(example.Run({"-n", "20", "--silben", "5-9", "--seed", seed}).out, first.out);
  // Appending a digit to the text makes another number, 42 becoming 421, and over twenty sentences
  // an equal output by chance is unlikely.
  EXPECT_NE(example.Run({"-n", "20", "--silben", "5-9", "--seed", seed + "1"}).out, first.out);
}

TEST(GrammatikBeispiel, AGrammarWithoutSuchASentenceAndUsageErrors) {
  const Example example;
  // Two syllables is one below the least that Aussage can have. The request is well formed, so the
  // status is 1 and not the 2 of a usage error.
  const e2e::RunResult none = example.Run({"--silben", "2", "--seed", "1"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "grammatik beispiel: kein Satz von Aussage mit 2 Silben; Ableitungen nach Silben:\n"
            "  keine bis 2 Silben\n"
            "  silben: Aussage 3 bis 1012 Silben\n");
  EXPECT_EQ(e2e::ListDir(example.dir.path()), (std::vector<std::string>{"KLASSEN.GRA", "beispiel.bgr"}));
  // Of the range 1-3 just the 3 can be met, so a line must end in a tab and that count.
  const e2e::RunResult some = example.Run({"--silben", "1-3", "--seed", "1"});
  EXPECT_EQ(some.status, 0) << some.err;
  EXPECT_NE(some.out.find("\t3\n"), std::string::npos) << some.out;

  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"-n", "x"}, "grammatik beispiel: -n braucht eine Zahl von 0 bis 100000000, nicht x\n"},
      {{"--silben", "5-3"}, "grammatik beispiel: --silben braucht K oder K-L mit 0 <= K <= L <= 1000, nicht 5-3\n"},
      {{"--seed", "-1"}, "grammatik beispiel: --seed braucht eine Zahl, nicht -1\n"},
      {{"--abdeckung", "--silben", "3"}, "grammatik beispiel: --abdeckung geht nicht mit --silben\n"},
      {{"--regel", "Ortt"}, "grammatik beispiel: Regel Ortt gibt es in BEISPIEL.BGR nicht; meinten Sie Ort?\n"},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = example.Run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
  }
  const e2e::RunResult rule = example.Run({"--regel", "ort", "--seed", "3", "-n", "4"});
  EXPECT_EQ(rule.status, 0);
  // A line holds one word when its first tab is also its first blank of either kind: in "Wien\t1"
  // both searches give 4, in "in Wien\t2" they give 7 and 2.
  for (size_t at = 0; at < rule.out.size(); at = rule.out.find('\n', at) + 1)
    EXPECT_EQ(rule.out.find('\t', at), rule.out.find_first_of(" \t", at)) << "one word a sentence: " << rule.out;
}

}  // namespace
