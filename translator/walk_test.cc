// SPDX-License-Identifier: MIT
#include "translator/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/memory_io.h"
#include "translator/first_pass.h"

namespace translator {
namespace {

// Every event of a walk as a line: its name, the token and its span.
struct Trace : WalkEvents {
  using WithFirstPassView = void;

  void Add(const std::string& what, const Token& token, SourceSpan span) {
    lines.push_back(what + " " + std::string(token.view()) + " @" + std::to_string(span.offset) + "+" +
                    std::to_string(span.length));
  }
  void BeginRule(const Token& name, SourceSpan span, int rule) { Add("rule" + std::to_string(rule), name, span); }
  void BeginAlternative(int index) { lines.push_back("alternative" + std::to_string(index)); }
  void Item(const Token& item, SourceSpan span, ItemKind kind, int position) {
    Add("item" + std::to_string(position) + "/" + std::to_string(static_cast<int>(kind)), item, span);
  }
  void WordData(const Token& data, SourceSpan span, int index) { Add("data" + std::to_string(index), data, span); }
  void Colon(const Token& colon, SourceSpan span, bool after_terminal) {
    Add(after_terminal ? "colon-after-word" : "colon", colon, span);
  }
  void ColonData(const Token& data, SourceSpan span, int index) { Add("colon" + std::to_string(index), data, span); }
  void EndRule(const Token& sharp, SourceSpan span) { Add("end", sharp, span); }
  void CutOff(const Token& name, SourceSpan span, bool has_item) {
    Add(has_item ? "cut-off" : "cut-off-at-name", name, span);
  }
  void EndOfSource(const TokenReader& reader, bool clean, uint64_t offset) {
    lines.push_back(std::string(clean ? "clean-end" : "unclean-end") + " @" + std::to_string(offset) +
                    (reader.comment_unclosed ? " comment" : ""));
  }
  void FirstPassRuleName(const Token& name, SourceSpan span, int rule) {
    first_pass.push_back("rule" + std::to_string(rule) + " " + std::string(name.view()) + " @" +
                         std::to_string(span.offset));
  }
  void FirstPassBody(const Token& token, SourceSpan, TokenRole role) {
    first_pass.push_back(std::string(token.view()) + "/" + std::to_string(static_cast<int>(role)));
  }

  std::vector<std::string> lines;
  std::vector<std::string> first_pass;
};

Trace Walk(const std::string& source, const common::SpanSizes& spans = {}) {
  TokenReader reader = StartTokenReader(common::MemoryReader(source, "T.BGR", spans));
  Trace trace;
  WalkSource(reader, trace);
  return trace;
}

TEST(WalkTest, TellsWhatEveryTokenIs) {
  const std::string source = "G A (x-y) : 1 |\n _%%h 2 2 0 0 0 #\nB _w 1 1 0 0 0 : 3 4 #\n";
  const std::vector<std::string> expected = {
      "rule1 G @0+1",      "alternative0",   "item0/0 A @2+1", "item1/2 (X-Y @4+4",
      "colon : @10+1",     "colon0 1 @12+1", "colon1 | @14+1", "alternative1",
      "item0/1 _%%H @17+4", "data0 2 @22+1", "data1 2 @24+1",  "data2 0 @26+1",
      "data3 0 @28+1",     "data4 0 @30+1",  "end # @32+1",    "rule2 B @34+1",
      "alternative0",      "item0/1 _W @36+2", "data0 1 @39+1", "data1 1 @41+1",
      "data2 0 @43+1",     "data3 0 @45+1",  "data4 0 @47+1",  "colon-after-word : @49+1",
      "colon0 3 @51+1",    "colon1 4 @53+1", "end # @55+1",    "clean-end @57",
  };
  EXPECT_EQ(Walk(source).lines, expected);
  // Wherever the spans of the input end, the walk is the same.
  for (size_t span = 1; span <= 9; ++span) EXPECT_EQ(Walk(source, {span}).lines, expected) << span;
  EXPECT_EQ(Walk(source, {1, 5, 2, 64}).lines, expected);
}

TEST(WalkTest, TellsHowTheFileEnds) {
  struct Case {
    std::string source;
    std::string last;
  };
  const std::vector<Case> cases = {
      {"R X : 1 2 #\r\n\x1A" "rest", "clean-end @13"},
      {"R X : 1 2 # {Kommentar}", "unclean-end @12"},
      {"R X : 1 2 # {offen", "unclean-end @12 comment"},
      {"R X : 1", "cut-off R @0+1"},
      {"R X : 1 2 # S", "cut-off-at-name S @12+1"},
      {"", "clean-end @0"},
  };
  for (const Case& c : cases) {
    const Trace trace = Walk(c.source);
    ASSERT_FALSE(trace.lines.empty()) << c.source;
    EXPECT_EQ(trace.lines.back(), c.last) << c.source;
  }
}

// The first pass ends a rule at the first "#", also one among the data;
// from there the two readings count different rules.
TEST(WalkTest, TellsTheFirstPassReadingBeside) {
  const Trace trace = Walk("R _a 1 # 0 0 0 #\nS X : 1 2 #\n");
  EXPECT_EQ(trace.first_pass,
            (std::vector<std::string>{"rule1 R @0", "_A/1", "1/2", "#/2", "rule2 0 @9", "0/2", "0/2", "#/1",
                                      "rule3 S @17", "X/1", ":/1", "1/3", "2/3", "#/1"}));
  EXPECT_EQ(trace.lines.front(), "rule1 R @0+1");
  EXPECT_EQ(std::count_if(trace.lines.begin(), trace.lines.end(),
                          [](const std::string& line) { return line.starts_with("rule"); }),
            2);
}

// A handler that wants no spans and no first pass's view, and is done
// after `rules` rules.
struct Counting : WalkEvents {
  using WithoutSpans = void;
  void BeginRule(const Token&, SourceSpan, int) { ++begun; }
  bool Done() const { return begun == rules; }
  int rules = -1;
  int begun = 0;
};

// Two handlers walked as one get every event that each gets alone; the
// spans and the first pass's view that one asks for reach it, and the walk
// ends where either one is done.
TEST(WalkTest, WalksTwoHandlersAsOne) {
  const std::vector<std::string> sources = {
      "G A (x-y) : 1 |\n _%%h 2 2 0 0 0 #\nB _w 1 1 0 0 0 : 3 4 #\n",
      "R _a 1 # 0 0 0 #\nS X : 1 2 #\n",
      "R X : 1 2 # {offen",
      "R X : 1",
  };
  for (const std::string& source : sources) {
    const Trace alone = Walk(source);
    TokenReader reader = StartTokenReader(common::Reader::FromBytes(source, "<Dokument>"));
    Trace first, second;
    BothHandlers both(first, second);
    WalkSource(reader, both);
    EXPECT_EQ(first.lines, alone.lines) << source;
    EXPECT_EQ(first.first_pass, alone.first_pass) << source;
    EXPECT_EQ(second.lines, alone.lines) << source;

    TokenReader again = StartTokenReader(common::Reader::FromBytes(source, "<Dokument>"));
    Counting counting;
    Trace traced;
    BothHandlers mixed(counting, traced);
    WalkSource(again, mixed);
    EXPECT_EQ(traced.lines, alone.lines) << source;
    EXPECT_EQ(traced.first_pass, alone.first_pass) << source;
  }
  TokenReader reader =
      StartTokenReader(common::Reader::FromBytes("R X : 1 2 #\nS Y : 1 2 #\n", "<Dokument>"));
  Counting one;
  one.rules = 1;
  Trace traced;
  BothHandlers both(traced, one);
  WalkSource(reader, both);
  EXPECT_EQ(traced.lines.back(), "end # @10+1");
}

// A first-pass reader that passes over the tokens the first pass does not
// check, with the first pass's skip.
struct Skipping : WalkEvents {
  void FirstPassRuleName(const Token& name, SourceSpan, int) { read.push_back(std::string(name.view())); }
  void FirstPassBody(const Token& token, SourceSpan, TokenRole) { read.push_back(std::string(token.view())); }
  bool PassOver(TokenReader& reader) {
    ++asked;
    SkipUncheckedTokens(reader);
    return false;
  }
  std::vector<std::string> read;
  int asked = 0;
};

TEST(WalkTest, ReadsTheFirstPassAlone) {
  TokenReader reader = StartTokenReader(common::Reader::FromBytes("R a (b) c #\n S d", "<Dokument>"));
  Skipping skipping;
  WalkFirstPass(reader, skipping);
  // The last token runs to the end of the span in hand, which the skip
  // leaves to NextToken.
  EXPECT_EQ(skipping.read, (std::vector<std::string>{"R", "(B", "#", "S", "D"}));
  EXPECT_EQ(skipping.asked, 4);
}

TEST(WalkTest, ReadsADocumentAgainFromAnOffset) {
  const std::string text = "R X : 1 2 #";
  common::Reader document = common::Reader::FromBytes(text, "<Dokument>");
  EXPECT_EQ(document.Size(), text.size());
  std::optional<common::Reader> part = document.PartFrom(4);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Available(), ": 1 2 #");
  EXPECT_EQ(common::Offset(part->cursor()), 4u);
}

}  // namespace
}  // namespace translator
