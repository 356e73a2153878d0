// SPDX-License-Identifier: MIT
// The checks that need sources too large for a case file (more rules than
// silben and umsetzen hold), and the check of a condition token part by
// part.
#include "grammatik/check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grammatik/testing/collect.h"
#include "translator/rule_table.h"
#include "translator/source_grammar.h"

namespace grammatik {
namespace {

// `count` rules, each referring to the next, the last a word.
std::string Chain(int count) {
  std::string text;
  for (int i = 1; i < count; ++i) text += "R" + std::to_string(i) + " R" + std::to_string(i + 1) + " : 0 0 #\r\n";
  return text + "R" + std::to_string(count) + " _a 1 1 0 0 0 #\r\n";
}

TEST(CheckGrammar, TellsOfMoreRulesThanSilbenAndUmsetzenHold) {
  const struct {
    int rules;
    std::vector<std::string> at;
  } cases[] = {
      {991, {}},
      {992, {"R992"}},
      {2001, {"R992", "R2001"}},
  };
  for (const auto& c : cases) {
    const std::string source = Chain(c.rules);
    std::vector<std::string> at;
    for (const testing::Found& d : testing::CheckText(source))
      if (d.category == Category::kRegelzahl) at.push_back(source.substr(d.span.offset, d.span.length));
    EXPECT_EQ(at, c.at) << c.rules;
  }
}

// Each fault as "COLUMN:SUGGESTION" (column in the token, from 0), a
// warning with a "?" in front.
std::vector<std::string> FaultsOf(const std::string& token) {
  testing::CollectingSink sink;
  CheckConditionToken(token, 100, false, sink);
  std::vector<std::string> faults;
  for (const testing::Found& d : sink.diagnostics) {
    EXPECT_EQ(d.category, Category::kBedingung);
    EXPECT_GE(d.span.length, 1u);
    faults.push_back(std::string(d.severity == Severity::kWarning ? "?" : "") + std::to_string(d.span.offset - 100) +
                     ":" + d.suggestion);
  }
  return faults;
}

TEST(CheckConditionToken, FindsEveryFaultOfEveryPart) {
  const struct {
    const char* token;
    std::vector<std::string> faults;
  } cases[] = {
      {"(GENUS-MASKULINUM", {}},
      {"(GENUS-MASKULINUM+FEMININUM,KASUS-NOMINATIV+AKKUSATIV", {}},
      {"(GENUS", {}},
      {"(GENUS,KASUS-DATIV", {}},
      {"(GENUS-EGAL", {}},
      {"(VORSILBE-EGAL", {}},
      {"(BESTART-ART", {}},
      {"(TEMPUS!FUTUR1", {}},
      {"(GENUS-MASKULIN", {"7:MASKULINUM"}},
      {"(GENUS-MASKULINUM+FEMINUM", {"18:FEMININUM"}},
      // Past an unknown variable the other parts are checked too.
      {"(GENUSX-MASKULINUM,KASUS-XYZ", {"1:GENUS", "25:"}},
      {"(-MASKULINUM", {"1:"}},
      {"(MASKULINUM", {"1:GENUS-MASKULINUM"}},
      {"(GENUS-DATIV", {"7:"}},
      {"(VORSILBE-ANFANG", {"10:EGAL"}},
      {"(", {"0:"}},
      {"(GENUS-MASKULINUM,", {"17:"}},
      {"(GENUS-", {"6:"}},
      {"(GENUS-+MASKULINUM", {"7:"}},
      {"(GENUS-MASKULINUM!X", {"17:"}},
      // umsetzen reads EGAL and passes over the rest, silently.
      {"(GENUS-EGALX", {"?7:"}},
      {"(GENUS+MASKULINUM", {"6:"}},
  };
  for (const auto& c : cases) EXPECT_EQ(FaultsOf(c.token), c.faults) << c.token;
}

TEST(CheckConditionToken, TellsOfADataToken) {
  testing::CollectingSink sink;
  CheckConditionToken("(GENUS-X", 0, true, sink);
  ASSERT_EQ(sink.diagnostics.size(), 1u);
  ASSERT_EQ(sink.diagnostics[0].notes.size(), 1u);
  EXPECT_FALSE(sink.diagnostics[0].notes[0].span);
}

}  // namespace
}  // namespace grammatik

namespace grammatik {
namespace {

// The fixes of a check: the bytes each replaces and what goes there.
std::vector<std::pair<std::string, std::string>> FixesOf(const std::string& source) {
  std::vector<std::pair<std::string, std::string>> fixes;
  for (const testing::Found& d : testing::CheckText(source))
    for (const common::Fix& fix : d.diagnostic.fixes)
      fixes.emplace_back(source.substr(fix.span.offset, fix.span.length), fix.replacement);
  return fixes;
}

TEST(CheckGrammar, FixesReplaceARangeInTheAuthorsLetterCase) {
  using Fixes = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* name;
    std::string source;
    Fixes fixes;
  } cases[] = {
      {"misspelt rule", "Start Nomn : 0 | #\nNomen _a 1 1 0 0 0 #\n", {{"Nomn", "Nomen"}}},
      {"word class", "Start Verbb : 0 | #\n", {{"Verbb", "VERB"}}},
      {"a number is no name", "Start 1 : 0 | #\nR1 _a 1 1 0 0 0 #\n", {}},
      {"overlong reference", "Start Nomen_mit_langem_namen : 0 | #\nNomen_mit_langem_nam _a 1 1 0 0 0 #\n",
       {{"Nomen_mit_langem_namen", "Nomen_mit_langem_nam"}}},
      // Two rules begin with the same 20 characters: which one is meant?
      {"ambiguous", "Start Abcdefghijklmnopqrst3 : 0 | #\nAbcdefghijklmnopqrst1 _a 1 1 0 0 0 #\n"
                    "Abcdefghijklmnopqrst2 _b 1 1 0 0 0 #\n", {}},
      {"missing #", "Start Nomen : 0 |\nNomen _a 1 1 0 0 0 #\n", {{"", "#\n"}}},
      {"missing _", "Start _a 1 1 0 0 0\n   die 1 1 0 0 0 #\n", {{"", "_"}}},
      {"missing :", "Start Nomen 0 | #\nNomen _a 1 1 0 0 0 #\n", {{"", ": "}}},
      {"blank in a condition", "Start Nomen (  genus-maskulinum : 0 | #\nNomen _a 1 1 0 0 0 #\n", {{"  ", ""}}},
      {"missing comma", "Start Nomen (genus-maskulinum kasus-dativ : 0 | #\nNomen _a 1 1 0 0 0 #\n", {{" ", ","}}},
      {"one percent", "Start _%Haus 1 1 0 0 0 #\n", {{"", "%"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(FixesOf(c.source), c.fixes) << c.name;
}

// The notes without a place, which the case files do not show.
TEST(CheckGrammar, NotesWithoutAPlace) {
  const auto notes_of = [](const std::string& source) {
    std::vector<std::string> notes;
    for (const testing::Found& d : testing::CheckText(source))
      for (const testing::FoundNote& note : d.notes)
        if (!note.span) notes.push_back(note.message);
    return notes;
  };
  const std::vector<std::string> bar = notes_of("Start Nomen | : 0 | #\nNomen _a 1 1 0 0 0 #\n");
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_TRUE(bar[0].starts_with("Alternativen haben kein Trennzeichen")) << bar[0];
  // What follows from an encoding that is not code page 437 is one note.
  const std::vector<std::string> utf8 = notes_of("Start Pr\xC3\xA4" "dikat (tempus-pr\xC3\xA4sens) : 0 | #\n");
  ASSERT_EQ(utf8.size(), 2u);
  EXPECT_TRUE(utf8[0].starts_with("umwandeln mit: iconv -f UTF-8")) << utf8[0];
  EXPECT_TRUE(utf8[1].ends_with("weitere Meldungen folgen aus dieser Ursache und sind weggelassen")) << utf8[1];
  // The hint that iconv would fail on is left out.
  for (const std::string& note : notes_of("Start _M\xC3\xA4" "dchen _\x84 1 1 0 0 0 #\n"))
    EXPECT_FALSE(note.starts_with("umwandeln")) << note;
  const std::vector<std::string> latin1 = notes_of("Start _M\xE4" "dchen 1 1 0 0 0 #\n");
  ASSERT_EQ(latin1.size(), 2u);
  EXPECT_TRUE(latin1[0].starts_with("umwandeln mit: iconv -f WINDOWS-1252 -t CP437")) << latin1[0];
}

}  // namespace
}  // namespace grammatik

namespace grammatik {
namespace {

// The text after the last "#", or a source without one, is shown from its
// first byte, a separator that is no blank included.
TEST(CheckGrammar, TextAfterTheLastSharpIsShownFromItsFirstByte) {
  const struct {
    std::string source;
    std::string shown;
  } cases[] = {
      {"Start _a 1 1 0 0 0 #\n; hallo welt", "; hallo"},
      {"Start _a 1 1 0 0 0 #\r\n  }} x", "}} x"},
      {"  Start _a 1 1 0 0 0", "Start"},
  };
  for (const auto& c : cases) {
    const std::vector<testing::Found> found = testing::CheckText(c.source);
    ASSERT_EQ(found.size(), 1u) << c.source;
    EXPECT_EQ(found[0].category, Category::kEnde);
    EXPECT_EQ(c.source.substr(found[0].span.offset, found[0].span.length), c.shown);
  }
}

// The sizes the check counts are those of the grammar's arrays as the
// second pass's reading fills them, also where the source has faults or
// ends inside a rule (a wrong count would make the arrays grow, with the
// copies the count is there to spare).
TEST(CheckGrammar, CountsWhatTheSourceGrammarHolds) {
  const char* const sources[] = {
      "",
      "Start Nomen : 0 | #\nNomen _a 1 1 0 0 0 | _b 1 1 0 0 0 #\n",
      "Start Nomen (genus-maskulinum) : 0 0 | Nomen : 1 | #\nNomen _a 1 1 0 0 0 #\n",
      "Start _a 1 1 0 0 0 : 0 | #\n",
      "Start Nomen : 0 |\nNomen _a 1 1 0 0 0 #\n",
      "Start _a 1 1",
      "Start Nomen : 0 | # #\nNomen _a 1 1 0 0 0 #\n",
      "Start Nomen",
  };
  for (const char* source : sources) {
    auto data = std::make_shared<const std::string>(source);
    const common::Reader file = common::MemoryReader(data, "T.BGR");
    auto rules = std::make_unique<translator::RuleTable>();
    testing::CollectingSink sink;
    translator::SourceGrammarSizes sizes;
    CheckGrammar(file, "T.BGR", *rules, sink, nullptr, &sizes);
    const translator::SourceGrammar grammar = translator::ReadSourceGrammar(source, *rules);
    EXPECT_EQ(sizes.rules, grammar.rules.size()) << source;
    EXPECT_EQ(sizes.alternatives, grammar.alternatives.size()) << source;
    EXPECT_EQ(sizes.items, grammar.items.size()) << source;
    EXPECT_EQ(sizes.data, grammar.data.size()) << source;
  }
}

}  // namespace
}  // namespace grammatik
