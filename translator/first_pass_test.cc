// SPDX-License-Identifier: MIT
#include "translator/first_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "common/token_classifier.h"
#include "translator/testing/reference.h"
#include "translator/testing/text.h"

namespace translator {
namespace {

using testing::FileReaderOf;
using testing::Lines;
using testing::MemoryConsole;
using testing::ReferenceRuleNumber;
using testing::TokenOf;

struct Collected {
  std::unique_ptr<RuleTable> rules = std::make_unique<RuleTable>();
  std::string console;

  /// The number that a reference to `name` resolves to; its message goes.
  int Resolve(std::string_view name) const {
    MemoryConsole dropped;
    return ResolveRuleNumber(*rules, TokenOf(name), dropped.writer);
  }
};

Collected Collect(const std::string& source) {
  common::MemoryFileSystem fs;
  fs.Set("T.BGR", source);
  Collected c;
  MemoryConsole console;
  CollectRules(fs.OpenRead("T.BGR").Take(), console.writer, *c.rules);
  c.console = console.Text();
  return c;
}

// The first "" is the line end that closes the current console line, the last one a blank line
// after the message. `token` must be given as the reader delivers it: upper-cased and cut to 130
// characters.
std::string Overlong(std::string_view token) {
  return Lines({"", "Fehler : ", token, "ist zu lang\x07", ""});
}

struct CollectCase {
  const char* name;
  std::string source;
  /// The names stored for the rules, in source order.
  std::vector<std::string> rules;
  std::string console;
};

TEST(CollectRules, NamesInSourceOrderAndTheMessages) {
  const std::string a100(100, 'a'), a101(101, 'a'), a200(200, 'a');
  const CollectCase cases[] = {
      {"empty source", "", {}, ""},
      {"blanks and line ends", " \r\n \r\n", {}, ""},
      {"two rules", "Gruss Anrede : 1 | # Anrede _Herr 1 1 0 0 0 #", {"GRUSS", "ANREDE"}, ""},
      {"name followed by sharp", "A # B x : 0 | #", {"A", "B"}, ""},
      {"sharp among data tokens ends the rule", "A _x 1 # 0 0 0 #", {"A", "0"}, ""},
      {"same name twice, 25 characters kept as 20",
       "ABCDEFGHIJKLMNOPQRSTUVWXY x : 0 | # ABCDEFGHIJKLMNOPQRSTUVWXY y : 0 | #",
       {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"}, ""},
      {"100 characters are fine", "A " + a100 + " #", {"A"}, ""},
      {"101 characters are too long", "A " + a101 + " #", {"A"},
       Overlong(std::string(101, 'A'))},
      {"the message shows 130 characters", "A " + a200 + " #", {"A"},
       Overlong(std::string(130, 'A'))},
      {"an overlong rule name is no error", a200 + " x : 0 | #", {std::string(20, 'A')}, ""},
      {"one message per token", "A " + a101 + " (" + a101 + " #", {"A"},
       Overlong(std::string(101, 'A')) + Overlong("(" + std::string(101, 'A')) +
           "\x07" + Lines({"Fehler Variablenname unbekannt.", std::string(101, 'A'), ""})},
      {"each condition checked, the same one again too",
       "A (genus-m (genus-maskulinum (genus-m (genus-maskulinum #", {"A"},
       "\x07" + Lines({"Fehler Moeglichkeit unbekannt.", "M", ""}) + "\x07" +
           Lines({"Fehler Moeglichkeit unbekannt.", "M", ""})},
      {"conditions are checked in data tokens too", "A _x (genus-m 1 0 0 0 #", {"A"},
       "\x07" + Lines({"Fehler Moeglichkeit unbekannt.", "M", ""})},
      {"rule names are not checked", "(GENUS-X x : 0 | #", {"(GENUS-X"}, ""},
      {"the end of the file inside a rule", "A x : 0 | # B y", {"A", "B"}, ""},
      {"an unclosed comment inside a rule", "A x {: 0 | #", {"A"}, ""},
      {"a comment after the last sharp", "A x : 0 | #\r\n{ Ende }\r\n", {"A"}, ""},
      {"text after byte 26 is ignored", "A x : 0 | #\r\n\x1A" "B y : 0 | #", {"A"}, ""},
      {"byte 26 inside a rule", "A x\x1A: 0 | # B y : 0 | #", {"A", "B"}, ""},
  };
  for (const CollectCase& c : cases) {
    Collected got = Collect(c.source);
    // Each stored name finds the first rule of that name.
    EXPECT_EQ(got.rules->count, static_cast<int>(c.rules.size())) << c.name;
    for (const std::string& name : c.rules)
      EXPECT_EQ(got.Resolve(name), ReferenceRuleNumber(c.rules, name)) << c.name << ": " << name;
    EXPECT_EQ(got.console, c.console) << c.name;
  }
}

TEST(CollectRules, MissingSourceIsADiskError) {
  common::MemoryFileSystem fs;
  auto rules = std::make_unique<RuleTable>();
  MemoryConsole console;
  CollectRules(fs.OpenRead("T.BGR").Take(), console.writer, *rules);
  EXPECT_EQ(console.Text(), Lines({"Diskfehler"}));
  EXPECT_EQ(rules->count, 0);
}

TEST(CollectRules, MoreRulesThanTheTableHoldsAreReportedOnce) {
  std::string source;
  for (int k = 1; k <= 2003; ++k) source += "R" + std::to_string(k) + " x : 0 | #\r\n";
  Collected got = Collect(source);
  EXPECT_EQ(got.rules->count, 2000);
  EXPECT_EQ(got.Resolve("R2000"), 2009);
  EXPECT_EQ(got.Resolve("R2001"), 1);
  EXPECT_EQ(got.console,
            Lines({"", "Fehler : mehr als 2000 Regeln; ab Regel R2001 wird keine mehr gespeichert"}));
}

// What a first pass leaves: the rule table and the console.
struct PassResult {
  std::unique_ptr<RuleTable> rules = std::make_unique<RuleTable>();
  std::string console;
};

PassResult RunPass(common::Reader file, size_t span_size) {
  PassResult result;
  MemoryConsole console;
  CollectRules(std::move(file), console.writer, *result.rules, span_size);
  result.console = console.Text();
  return result;
}

common::Reader MemoryReaderOf(const std::string& text) {
  auto data = std::make_shared<const std::string>(text);
  return common::MemoryReader(data, "T.BGR");
}

void ExpectSameResult(const PassResult& got, const PassResult& want, const std::string& label) {
  EXPECT_EQ(got.console, want.console) << label;
  ASSERT_EQ(got.rules->count, want.rules->count) << label;
  for (size_t i = 0; i < kNameIndexSlots; ++i) {
    ASSERT_TRUE(got.rules->index[i].key == want.rules->index[i].key &&
                got.rules->index[i].number == want.rules->index[i].number)
        << label << ": slot " << i;
  }
}

// The pass that passes over tokens against the one that reads every token,
// with the text in memory, in a file, and in small spans of the file; and
// in the token reader's own spans of 16 and 97 bytes on every path of the
// classifier.
void ExpectSameAsReadingEveryToken(const std::string& text, const std::string& label) {
  PassResult want;
  {
    MemoryConsole console;
    testing::ReferenceCollectRules(MemoryReaderOf(text), console.writer, *want.rules);
    want.console = console.Text();
  }
  ExpectSameResult(RunPass(MemoryReaderOf(text), kTokenSpanSize), want, label + " (memory)");
  ExpectSameResult(RunPass(FileReaderOf(text), kTokenSpanSize), want, label + " (file)");
  ExpectSameResult(RunPass(common::MemoryReader(text, "T.BGR", testing::SmallSpans(text.size())), kTokenSpanSize),
                   want, label + " (small spans)");
  for (common::ClassifierPath path :
       {common::ClassifierPath::kScalar, common::ClassifierPath::kSse2, common::ClassifierPath::kSsse3}) {
    const common::ClassifierPath used = common::UseClassifierPath(path);
    for (size_t span : {size_t{16}, size_t{97}}) {
      ExpectSameResult(RunPass(MemoryReaderOf(text), span), want,
                       label + " (path " + std::to_string(static_cast<int>(used)) + ", reader spans of " +
                           std::to_string(span) + ")");
    }
  }
  common::UseClassifierPath(common::BestClassifierPath());
}

TEST(CollectRules, FindsWhatReadingEveryTokenFinds) {
  // Mixed texts over several buffer loads, cut into rules by their sharps.
  for (uint64_t seed = 1; seed <= 4; ++seed)
    ExpectSameAsReadingEveryToken(testing::MixedText(seed, 300000), "mixed text " + std::to_string(seed));
  // Conditions over and over, known ones and ones with unknown names, more
  // of them than the first pass keeps.
  std::string conditions = "R ";
  for (int i = 0; i < 3000; ++i) {
    const int k = (i * 7919) % 150;
    conditions += k % 3 == 0 ? "(genus-x" + std::to_string(k) + " " : "(kasus-dativ,numerus-" + std::string(k % 2 == 0 ? "plural" : "singular") + std::string(static_cast<size_t>(k), '+') + "akkusativ ";
  }
  ExpectSameAsReadingEveryToken(conditions + "#", "conditions over and over");
  // Known conditions again and again, as they were, in other letters, one
  // character longer or shorter, with every kind of byte behind them, at
  // every place of a block, and across the end of a file's span.
  std::string known;
  const std::string behind[] = {" ", "{c}", "\x1A", ")", "\r\n", "x ", "( ", "# "};
  int place = 0;
  for (const char* condition : {"(numerus-plural", "(NUMERUS-plural", "(numerus-plura", "(numerus-pluralx",
                                "(steigerung-egal", "(kasus-dativ", "(", "(x", "(kasus"}) {
    for (const std::string& after : behind) {
      for (int again = 0; again < 3; ++again)
        known.append(static_cast<size_t>(++place % 16), ' ').append(condition).append(after);
    }
  }
  known = "R " + known + " #\r\n";
  ExpectSameAsReadingEveryToken(known + known, "known conditions");
  for (size_t pad = 0; pad < 40; pad += 3)
    ExpectSameAsReadingEveryToken("R " + std::string(65536 - 30 + pad, ' ') + known.substr(2), "known conditions across a span's end, pad " + std::to_string(pad));
  // The sources the fuzzer starts from.
  int corpus_files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GW_UMSETZEN_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectSameAsReadingEveryToken(text, entry.path().filename().string());
    ++corpus_files;
  }
  EXPECT_GT(corpus_files, 0);
}

TEST(CollectRules, PassesOverNoTokenThatNeedsAChecking) {
  // Runs of token characters about as long as the longest fine token and
  // as the kept part of a token, at every place within blocks of 16
  // bytes, with a "(" or "#" at their start, inside or at their end, and a
  // comment, a byte 26 or a ")" right behind them.
  std::string text;
  const std::string behind[] = {" ", "{c}", "\x1A", ")", "\r\n"};
  int rule = 0;
  for (size_t length : {1, 2, 7, 8, 9, 86, 87, 88, 89, 94, 95, 96, 99, 100, 101, 102, 103, 129, 130, 131, 200}) {
    for (size_t shift = 0; shift < 16; ++shift) {
      for (size_t mark = 0; mark < 4; ++mark) {
        std::string run(length, 'q');
        if (mark == 1) run[0] = '(';
        if (mark == 2) run[length / 2] = '(';
        if (mark == 3) run[length - 1] = '#';
        text += "R" + std::to_string(++rule) + std::string(shift + 1, ' ') + run +
                behind[(length + shift + mark) % 5] + "x #\r\n";
      }
    }
  }
  ExpectSameAsReadingEveryToken(text, "runs of every length");
  // The same after every count of blanks in front, so that each run also
  // crosses the end of a file's span.
  for (size_t pad = 0; pad < 160; pad += 7)
    ExpectSameAsReadingEveryToken(std::string(65536 - 150 + pad, ' ') + text.substr(0, 3000),
                                  "runs across a span's end, pad " + std::to_string(pad));
}

}  // namespace
}  // namespace translator
