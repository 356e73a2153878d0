// SPDX-License-Identifier: MIT
// umsetzen under failing reads, writes and closes: every run either gives
// the whole compiled grammar or stops with one line on standard error, and
// never changes the source.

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
    std::string gra = files.count("GRAM.GRA") ? files["GRAM.GRA"] : "";
    EXPECT_TRUE(IsPrefix(gra, full)) << "GRAM.GRA: " << FirstDifference(gra, full);
    EXPECT_TRUE(IsPrefix(outcome.result.out, reference.result.out))
        << "console: " << FirstDifference(outcome.result.out, reference.result.out);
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
