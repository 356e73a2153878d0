// SPDX-License-Identifier: MIT
#include "syllables/in_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "syllables/driver.h"
#include "syllables/testing/grammars.h"
#include "syllables/testing/runs.h"

namespace syllables {
namespace {

using testing::Grammar;

// Holds the count in memory against a whole run of silben over a file system in memory: the same
// grammar goes through both, and bytes, console text and hints must agree. Fixed cases and
// generated grammars take this path, while further tables check the findings and the bounds of
// SATZ directly. The banner is put before the console text here because it is no finding, so
// ConsoleText does not give it.
const std::string kBannerLine = "Silben z\x84hlen    : G.GRA  -->  G.GRA\r\n";

/// What `silben g` leaves and shows over a folder holding G.GRA.
struct FileRun {
  std::optional<std::string> grammar;
  std::string console;
  std::vector<std::string> hints;
};

FileRun RunOnFile(const std::string& text, common::SpanSizes spans) {
  common::MemoryFileSystem fs;
  fs.SetSpanSizes(std::move(spans));
  fs.Set("G.GRA", text);
  auto out = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(out, "Konsole");
  FileRun run;
  EXPECT_EQ(RunSilben({"g"}, fs, console, run.hints), 0);
  console.Flush();
  run.console = *out;
  run.grammar = fs.Get("G.GRA");
  // The backup must hold the grammar byte for byte as it was before the run.
  EXPECT_EQ(fs.Get("G.BAK"), text);
  return run;
}

/// The count in memory gives the bytes, the console and the hints of the
/// program on the file.
void ExpectSameAsTheFile(const std::string& text, common::SpanSizes spans = {}) {
  const CountedGrammar counted = CountGrammarBytes(text);
  const FileRun run = RunOnFile(text, std::move(spans));
  // run.grammar is an optional: were G.GRA gone after the run, the comparison would fail even for
  // empty bytes.
  EXPECT_EQ(counted.bytes, run.grammar);
  EXPECT_EQ(kBannerLine + ConsoleText(counted.findings), run.console);
  EXPECT_EQ(HintLines(counted.findings, "G.GRA"), run.hints);
}

std::string Repeat(const std::string& item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item;
  return s;
}

TEST(CountGrammarBytes, GivesWhatSilbenWritesAndShows) {
  // Besides sound grammars these hold cycles, references to rules that do not exist, a rule cut
  // off by the end of the input, empty input, and a byte 0x1A with more text after it.
  const std::string cases[] = {
      testing::SampleGrammar(),
      Grammar({"S 2 3", "T 1 2", "T 2 3"}),
      Grammar({"S 2", "S 1;S 3", "S 2;T 2 2"}),
      Grammar({"S" + Repeat(" 2", 33), "S 2"}),
      Grammar({"S 7", "T 1 1", "T 1 1", "T 1 1", "T 1 1", "T 1 1", "S 0"}),
      "   1 SATZ 10 : 0 0 0 |\r\n#\r\n  10 A W 1 1 0 0 0\r\n#\r\n",
      "1 A 2 : 0 0 0 |\r\n",
      "",
      "1 A W 1 1 0 0 0 #\x1a 2 B",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    ExpectSameAsTheFile(text);
  }
}

TEST(CountGrammarBytes, SameAsTheFileOnGeneratedGrammars) {
  // The seed settles the grammar and the span sizes, so a failure comes back on the next run. The
  // first span size goes through 1 to 7, and every third seed passes false to TokenSoup.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string text = testing::TokenSoup(seed, 80, seed % 3 != 0);
    SCOPED_TRACE(text);
    // The file comes in small spans, the bytes in memory as one.
    ExpectSameAsTheFile(text, {seed % 7 + 1, 3, 64});
    if (::testing::Test::HasFailure()) break;  // one grammar shown is enough
  }
}

TEST(CountGrammarBytes, FindingsAsData) {
  struct Case {
    const char* name;
    std::string grammar;
    std::vector<Finding> findings;
  };
  // Tokens are kept as text, so "3X" at position 3 counts as misnumbered and is reported whole.
  // Rule 7 has two bad references but four findings are expected: repeats are kept, in the order
  // they are met.
  const Case cases[] = {
      {"none", Grammar({"S 2", "T 1 2"}), {}},
      {"straight from umsetzen", "   1 SATZ 10 : 0 0 0 |\r\n#\r\n  10 A W 1 1 0 0 0\r\n#\r\n",
       {Finding(FindingKind::kWordClassesMissing, 2, 0, "10")}},
      {"a rule numbered otherwise", "1 A 2 : 0 0 0 |\r\n#\r\n2 B W 1 1 0 0 0\r\n#\r\n3X C W 1 1 0 0 0\r\n#\r\n",
       {Finding(FindingKind::kMisnumberedRule, 3, 0, "3X")}},
      {"references outside 1..1000, as the search meets them",
       Grammar({"S 7", "T 1 1", "T 1 1", "T 1 1", "T 1 1", "T 1 1", "S 0 1001"}),
       {Finding(FindingKind::kReferenceOutOfRange, 7, 0), Finding(FindingKind::kReferenceOutOfRange, 7, 1001),
        Finding(FindingKind::kReferenceOutOfRange, 7, 0), Finding(FindingKind::kReferenceOutOfRange, 7, 1001)}},
      {"a cycle is no finding", Grammar({"S 2", "S 3", "S 2"}), {}},
      {"the end inside a rule", "1 A 2 : 0 0 0 |\r\n#\r\n2 B W 1 1 0 0 0\r\n",
       {Finding(FindingKind::kUnexpectedEnd, 2)}},
      {"no rule", "", {Finding(FindingKind::kUnexpectedEnd, 1)}},
  };
  for (const Case& c : cases) EXPECT_EQ(CountGrammarBytes(c.grammar).findings, c.findings) << c.name;
}

TEST(CountGrammarBytes, LeavesOutTheRegelLinesBeyondTheLimit) {
  // One rule with more references to 0 than a run writes lines.
  const std::string text = "1 A" + Repeat(" 0", static_cast<int>(kRegelLineLimit) + 5) + " : 0 0 0 |\r\n#\r\n";
  const CountedGrammar counted = CountGrammarBytes(text);
  // Of the limit + 5 bad references exactly the limit is reported, and a single note stands for
  // all the rest.
  EXPECT_EQ(CountOf(counted.findings, FindingKind::kReferenceOutOfRange), kRegelLineLimit);
  EXPECT_EQ(CountOf(counted.findings, FindingKind::kReferenceLinesLeftOut), 1u);
  // The note comes last: the only rule carries number 1 at position 1, so no hint follows it.
  EXPECT_EQ(counted.findings.back(), Finding(FindingKind::kReferenceLinesLeftOut));
  ExpectSameAsTheFile(text);
}

TEST(CountGrammarBytes, BoundsOfSatz) {
  struct Case {
    const char* name;
    std::string grammar;
    std::optional<StartBounds> satz;
  };
  // In the first case "2 3" gives 1+2=3 to 2+3=5 and "3" alone gives 2 to 3, hence 2 and 5. Behind
  // the cycle, 1003 less the 3 of rule 3 leaves 1000 for rule 2. Twice 20000 and twice 30000 both
  // pass 32767 and are held there. With 33 references to a cyclic rule, 33 times 1000 is 33000,
  // also held, yet the kind stays kUnbounded. For -3 to -1 the greatest is raised to 0 while the
  // least stays -3.
  const Case cases[] = {
      {"counted", Grammar({"S 2 3;S 3", "T 1 2", "T 2 3"}), StartBounds{2, 5, GreatestKind::kCounted}},
      {"a cycle behind SATZ", Grammar({"S 2 3", "S 2;T 1 1", "T 2 3"}),
       StartBounds{3, 1003, GreatestKind::kUnbounded}},
      {"the sum held at 32767", Grammar({"S 2 2", "T 20000 30000"}),
       StartBounds{32767, 32767, GreatestKind::kSaturated}},
      {"a cycle and the sum held", Grammar({"S" + Repeat(" 2", 33), "S 2"}),
       StartBounds{32767, 32767, GreatestKind::kUnbounded}},
      {"negative counts: the greatest is at least 0", Grammar({"S 2", "T -3 -1"}),
       StartBounds{-3, 0, GreatestKind::kCounted}},
      {"no rule", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CountGrammarBytes(c.grammar).satz, c.satz) << c.name;
}

}  // namespace
}  // namespace syllables
