// SPDX-License-Identifier: MIT
#include "syllables/rewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "common/run_error.h"
#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "syllables/scanner.h"
#include "syllables/testing/copy_step_by_step.h"
#include "syllables/testing/grammars.h"

namespace syllables {
namespace {

using testing::LoadText;

// Copies `text`, handed over in spans of `spans`, with the bounds of `g`.
std::string Copy(const std::string& text, const RuleGraph& g, common::SpanSizes spans = {}) {
  common::Reader in = common::MemoryReader(text, "T.BAK", std::move(spans));
  auto out = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(out, "T.GRA");
  CopyWithBounds(in, w, g);
  w.Flush();
  return *out;
}

// Loads `text` and gives its sequence alternatives, in file order, the
// bounds (min, max) taken from `bounds` two by two.
RuleGraph WithBounds(const std::string& text, std::vector<int16_t> bounds) {
  RuleGraph g = LoadText(text);
  size_t i = 0;
  for (AlternativeNode& node : g.alternatives) {
    if (node.terminal || i + 1 >= bounds.size()) continue;
    node.min = bounds[i++];
    node.max = bounds[i++];
  }
  return g;
}

TEST(CopyWithBounds, ChangesOnlyTheTwoTokensAfterTheColon) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int16_t> bounds;
    std::string copy;
  };
  const std::string satz = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
  const Case cases[] = {
      {"the start rule's line", satz, {4, 1000}, "   1 SATZ 10 : 4 1000 0 |\r\n#\r\n\r\n"},
      {"a sequence spanning two lines and an indented one",
       "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 0 0 0\r\n|\r\n                6 : 0 0 0\r\n|\r\n#\r\n",
       {3, 5, 1, 12},
       "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 3 5 0\r\n|\r\n                6 : 1 12 0\r\n|\r\n#\r\n"},
      {"terminals are copied as they are",
       "  12 ARTIKEL %%0001DER 1 1 0 0 0\r\n             DIE 7 9 x y z\r\n#\r\n", {},
       "  12 ARTIKEL %%0001DER 1 1 0 0 0\r\n             DIE 7 9 x y z\r\n#\r\n"},
      {"negative bounds and 0", "1 A 2 : 77 88 0 |\r\n3 : 1 1 a b #", {-5, -32768, 0, 0},
       "1 A 2 : -5 -32768 0 |\r\n3 : 0 0 a b #"},
      {"whatever stands after the colon is replaced", "1 A 2 :\t#\t: x y\r\n#", {2, 3},
       "1 A 2 :\t2\t3 x y\r\n#"},
      {"a file that ends after the last #", "1 A 2 : 0 0 0 | #", {6, 7}, "1 A 2 : 6 7 0 | #"},
      {"nothing behind a ^Z is copied", "1 A 2 : 0 0 0 | #\r\n\x1a" "2 B 3 : 0 0 0 | #\r\n", {6, 7},
       "1 A 2 : 6 7 0 | #\r\n"},
      {"tokens are cut at 255 characters", "1 " + std::string(300, 'N') + " 2 : 0 0 0 | #", {1, 2},
       "1 " + std::string(255, 'N') + " 2 : 1 2 0 | #"},
      {"a # where a rule number is expected is copied", "# 1 A 2 : 0 0 0 | # #\r\n", {8, 9},
       "# 1 A 2 : 8 9 0 | # #\r\n"},
      {"a missing maximum is not added", "1 A 2 : 0", {5, 6}, "1 A 2 : 5"},
      {"a file ending before the colon is copied", "1 A 2 ( X", {5, 6}, "1 A 2 ( X"},
  };
  for (const Case& c : cases) {
    RuleGraph g = WithBounds(c.text, c.bounds);
    EXPECT_EQ(Copy(c.text, g), c.copy) << c.name;
  }
}

// Distinct bounds for every sequence alternative.
RuleGraph Numbered(RuleGraph g) {
  int16_t next = 100;
  for (AlternativeNode& node : g.alternatives) {
    if (node.terminal) continue;
    node.min = next++;
    node.max = next++;
  }
  return g;
}

// Random files of grammar-like tokens: whatever the file holds, the copy is
// the one that the walk step by step makes, and it reads back to the same
// structure.
TEST(CopyWithBounds, WalksInStepWithTheLoaderOnAnyFile) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    const std::string text = testing::TokenSoup(seed, 60, seed % 2 == 0);
    RuleGraph g = Numbered(LoadText(text));
    std::string copy = Copy(text, g);
    ASSERT_EQ(copy, testing::CopyStepByStep(text, g)) << text;
    RuleGraph again = Numbered(LoadText(copy));
    ASSERT_EQ(again.rule_begin, g.rule_begin) << text;
    ASSERT_TRUE(std::equal(again.references.begin(), again.references.end(), g.references.begin(),
                           g.references.end()))
        << text;
    // Writing the same bounds once more changes nothing.
    ASSERT_EQ(Copy(copy, again), copy) << text;
  }
}

// Loaded and copied in small spans, which end inside tokens, cut tokens,
// the bounds and the separators between them, a file gives the places and
// the copy that it gives in one span.
TEST(CopyWithBounds, SameCopyWhereverTheSpansEnd) {
  const common::SpanSizes spans[] = {{1}, {2}, {3}, {7, 1}, {250, 3, 9}};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string text = testing::TokenSoup(seed, 60, seed % 2 == 0);
    const RuleGraph whole = Numbered(LoadText(text));
    const std::string expected = Copy(text, whole);
    for (const common::SpanSizes& sizes : spans) {
      const RuleGraph g = Numbered(LoadText(text, nullptr, sizes));
      SpliceWalk got(g.splices), want(whole.splices);
      for (Splice a, b; want.Next(&b);) {
        ASSERT_TRUE(got.Next(&a)) << text;
        ASSERT_EQ(a, b) << text;
      }
      Splice extra;
      ASSERT_FALSE(got.Next(&extra)) << text;
      ASSERT_EQ(g.text_size, whole.text_size) << text;
      ASSERT_EQ(Copy(text, g, sizes), expected) << text;
    }
  }
}

// The rewrite takes the file as the reader's buffer holds it, a buffer
// load at a time; places near the end of a load must come out as they do
// when the whole file is in one piece.
TEST(CopyWithBounds, SameCopyWhenTheFileComesInManyBufferLoads) {
  const char* const pieces[] = {"#", ":", "|", "0", "12", "-3", "1A", "(", "GENUS", "W", " ", "\r\n", "   "};
  std::mt19937 random(11);
  std::string text;
  while (text.size() < 500000) {
    const int pick = std::uniform_int_distribution<int>(0, 13)(random);
    text += pick == 13 ? std::string(std::uniform_int_distribution<int>(250, 900)(random), '7') : pieces[pick];
    text += ' ';
  }
  RuleGraph g = Numbered(LoadText(text));
  const std::string expected = testing::CopyStepByStep(text, g);
  common::Reader in = testing::FileReader(text);
  auto out = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(out, "T.GRA");
  CopyWithBounds(in, w, g);
  w.Flush();
  in.Close();
  EXPECT_TRUE(*out == expected);
}

TEST(CopyWithBounds, AFullDiskStopsTheRewrite) {
  std::string text;
  for (unsigned seed = 1; text.size() < 400000; ++seed) text += testing::TokenSoup(seed, 40, true);
  std::erase(text, '\x1a');
  const RuleGraph g = Numbered(LoadText(text));
  const std::string copy = Copy(text, g);
  auto data = std::make_shared<const std::string>(text);
  common::Reader in = common::MemoryReader(data, "T.BAK");
  auto out = std::make_shared<std::string>();
  common::Writer w = common::MemoryWriter(out, "T.GRA", copy.size() / 2);
  EXPECT_THROW(
      {
        CopyWithBounds(in, w, g);
        w.Flush();
      },
      common::RunError);
  EXPECT_EQ(*out, copy.substr(0, copy.size() / 2));
}

// A run's files in memory, with K.GRA opened.
struct Files {
  common::MemoryFileSystem fs;
  std::shared_ptr<std::string> console_text = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(console_text, "Konsole");
  std::optional<GrammarFiles> grammar;

  Files(const std::string& text, size_t capacity = static_cast<size_t>(-1)) : fs(capacity) {
    fs.Set("K.GRA", text);
    grammar = OpenGrammar("K", fs);
  }
  void Rewrite(const RuleGraph& g) { RewriteGrammar(*grammar, g, fs, console); }
  std::string Console() {
    console.Flush();
    return *console_text;
  }
};

TEST(RewriteGrammar, WritesTheNewGrammarUnderItsNameOnlyWhenComplete) {
  const std::string text = "1 A 2 : 0 0 0 | #\r\n2 B W 1 2 0 0 0 #\r\n";
  Files f(text);
  f.Rewrite(WithBounds(text, {1, 2}));
  EXPECT_EQ(f.Console(), "");
  EXPECT_EQ(f.fs.Files(), (std::map<std::string, std::string>{
                              {"K.BAK", text}, {"K.GRA", "1 A 2 : 1 2 0 | #\r\n2 B W 1 2 0 0 0 #\r\n"}}));
}

// Another run may have put something else under K.BAK by now; the new
// grammar is made from the one that was loaded.
TEST(RewriteGrammar, WorksFromTheGrammarThatWasLoaded) {
  const std::string text = "1 A 2 : 0 0 0 | #\r\n";
  Files f(text);
  f.fs.Set("K.BAK", "1 OTHER W 1 2 0 0 0 #");
  f.Rewrite(WithBounds(text, {1, 2}));
  EXPECT_EQ(f.fs.Get("K.GRA"), "1 A 2 : 1 2 0 | #\r\n");
}

// The new grammar, the backup or the rename that cannot be made: the
// grammar and an older backup stay as they were.
TEST(RewriteGrammar, DiskErrorChangesNothing) {
  const std::string text = "1 A 2 : 0 0 0 | #\r\n";
  for (const char* blocked : {"TEMP1", "K.BAK"}) {
    Files f(text);
    f.fs.Set("K.BAK", "older");
    f.fs.Block(blocked);
    f.Rewrite(WithBounds(text, {1, 2}));
    EXPECT_EQ(f.Console(), "Diskfehler\r\n") << blocked;
    EXPECT_EQ(f.fs.Files(), (std::map<std::string, std::string>{{"K.BAK", "older"}, {"K.GRA", text}})) << blocked;
  }
}

TEST(RewriteGrammar, AFullDiskLeavesNoPartOfTheNewGrammar) {
  std::string text;
  for (int k = 1; k <= 200; ++k) text += std::to_string(k) + " A 1 : 0 0 0 | #\r\n";
  Files f(text, text.size() / 2);
  RuleGraph g = LoadText(text);
  EXPECT_THROW(f.Rewrite(g), common::RunError);
  EXPECT_EQ(f.fs.Files(), (std::map<std::string, std::string>{{"K.GRA", text}}));
}

}  // namespace
}  // namespace syllables
