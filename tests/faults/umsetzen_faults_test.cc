// SPDX-License-Identifier: MIT
// umsetzen under failing reads, writes, closes and renames: every run either
// gives the whole compiled grammar, says "Diskettenfehler" when it cannot
// put it in place, or stops with one line on standard error; it never
// changes the source nor leaves part of a grammar.

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/sweep.h"

namespace faults {
namespace {

/// A source that is read and written in several buffers and makes the
/// console busy: rules with conditions, marked words, umlauts, an overlong
/// token, an unknown attribute and many references to rules that do not
/// exist (each one a console line).
std::string GrammarSource() {
  std::string s =
      "{ Grammatik f\x81r die Fehlerproben }\r\n"
      "Aussage\r\n"
      "   Subjekt (numerus-singular) VERB : 1 |\r\n"
      "   _%%hallo 2 2 0 0 0\r\n"
      "#\r\n"
      "Subjekt\r\n"
      "   _Herr 1 1 0 0 0\r\n"
      "   _Fr\x84ulein 2 2 0 0 0\r\n"
      "   Artikel (genusx-maskulinum) SUBSTANTIV_PERSON : 0 |\r\n"
      "#\r\n"
      "Artikel\r\n"
      "   _" + std::string(120, 'x') + " 1 1 0 0 0\r\n"
      "#\r\n";
  for (int i = 1; i <= 800; ++i) {
    std::string n = std::to_string(i);
    s.append("Regel").append(n).append("\r\n   Subjekt Fehlt").append(n).append("a Fehlt");
    s.append(n).append("b (kasus-dativ) Fehlt").append(n).append("c : 0 |\r\n   _%%wort");
    s.append(n).append(" 1 2 0 0 0\r\n#\r\n");
  }
  return s;
}

Scenario Translation() { return {UMSETZEN, {"gram"}, {{"GRAM.BGR", GrammarSource()}}, "", {}, 30}; }

class UmsetzenFaults : public testing::TestWithParam<Fault> {};

TEST_P(UmsetzenFaults, StopsCleanlyAndKeepsTheSource) {
  Scenario scenario = Translation();
  Outcome reference = RunUnder(scenario, Fault{"write", "fail", "EIO", "files", 0});
  ASSERT_EQ(reference.result.status, 0) << reference.result.err;
  ASSERT_GT(reference.files["GRAM.GRA"].size(), 65536u) << "the fixture should span buffers";
  const std::string& full = reference.files["GRAM.GRA"];

  long calls = Sweep(scenario, GetParam(), [&](const Fault& fault, const Outcome& outcome) {
    SCOPED_TRACE(Describe(fault, outcome));
    CheckCommon("umsetzen", fault, outcome, reference);
    // No open fails here, so no documented message can end these runs:
    // a normal end is the whole translation.
    auto files = outcome.files;
    EXPECT_TRUE(files["GRAM.BGR"] == scenario.fixture["GRAM.BGR"]) << "the source was changed";
    // The grammar is there whole, or not at all.
    if (files.count("GRAM.GRA")) {
      EXPECT_TRUE(files["GRAM.GRA"] == full) << "GRAM.GRA: " << FirstDifference(files["GRAM.GRA"], full);
    }
    // A rename that fails is a grammar that cannot be put in place.
    std::string console = outcome.result.out;
    const std::string disk_error = "Diskettenfehler\r\n";
    if (outcome.result.status == 0 && console.ends_with(disk_error)) {
      EXPECT_EQ(fault.func, "rename") << "\"Diskettenfehler\" after a failed " << fault.func;
      EXPECT_EQ(files.count("GRAM.GRA"), 0u);
      console.resize(console.size() - disk_error.size());
    } else if (outcome.result.status == 0) {
      EXPECT_EQ(files.count("GRAM.GRA"), 1u) << "a normal end without the grammar";
    }
    EXPECT_TRUE(IsPrefix(console, reference.result.out))
        << "console: " << FirstDifference(console, reference.result.out);
    files.erase("GRAM.BGR");
    files.erase("GRAM.GRA");
    EXPECT_TRUE(files.empty()) << "a file was left behind: " << files.begin()->first;
  });
  RecordProperty("calls", std::to_string(calls));
}

const Fault kFaults[] = {
    {"read", "fail", "EIO", "files"},      {"read", "short", "EIO", "files"},
    {"write", "fail", "ENOSPC", "files"},  {"write", "full", "ENOSPC", "files"},
    {"write", "short", "EIO", "files"},    {"close", "fail", "EIO", "files"},
    {"rename", "fail", "EIO", "files"},    {"unlink", "fail", "EIO", "files"},
    {"write", "fail", "EIO", "stdout"},    {"write", "full", "ENOSPC", "stdout"},
    {"write", "short", "EIO", "stdout"},
};

INSTANTIATE_TEST_SUITE_P(Calls, UmsetzenFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.Name(); });

}  // namespace
}  // namespace faults
