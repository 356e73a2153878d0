// SPDX-License-Identifier: MIT
// silben under failing reads, writes, closes, renames, unlinks, syncs and
// changes of permission bits: whatever call fails, the grammar survives whole in NAME.GRA or NAME.BAK, no
// temporary file stays behind, and the run ends normally, with
// "Diskfehler", or through the run-time error stop.

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/sweep.h"

namespace faults {
namespace {

/// A consistent compiled grammar (the eight word classes at positions 2 to
/// 9) with a recursive rule, a reference outside 1..1000 (a console line),
/// and enough alternatives that reading and rewriting span several buffers.
std::string Grammar() {
  std::string g =
      "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n"
      "   2 SUBSTANTIV_SACHE HAUS 1 1 0 0 0\r\n"
      "                      TISCH 1 1 0 0 0\r\n#\r\n"
      "   3 SUBSTANTIV_PERSON FRAU 1 1 0 0 0\r\n#\r\n"
      "   4 SUBSTANTIV_T\x8eTIGKEIT LAUFEN 2 2 0 0 0\r\n#\r\n"
      "   5 SUBSTANTIV_ORT STADT 1 1 0 0 0\r\n#\r\n"
      "   6 SUBSTANTIV_EIGENNAME ANNA 2 2 0 0 0\r\n#\r\n"
      "   7 VERB GEHT 1 1 0 0 0\r\n#\r\n"
      "   8 ADJEKTIV SCH\x99N 1 1 0 0 0\r\n#\r\n"
      "   9 ADVERB OFT 1 1 0 0 0\r\n#\r\n"
      "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n"
      "              12 : 0 0 0\r\n|\r\n#\r\n"
      "  11 SUBJEKT   12 ( KASUS-NOMINATIV    3 : 0 0 0\r\n|\r\n"
      "                6 : 0 0 0\r\n|\r\n#\r\n"
      "  12 ARTIKEL %%0001DER 1 1 0 0 0\r\n"
      "             DIE 1 1 0 0 0\r\n#\r\n"
      "  13 KETTE   13    8 : 0 0 0\r\n|\r\n#\r\n"
      "  14 FALSCH 1001 : 0 0 0\r\n|\r\n#\r\n";
  for (int rule = 15; rule <= 40; ++rule) {
    g += "  " + std::to_string(rule) + " VIEL";
    for (int a = 0; a < 100; ++a)
      g += std::string(a == 0 ? "  " : "           ") + std::to_string(2 + a % 8) + "   12 : 0 0 0\r\n|\r\n";
    g += "#\r\n";
  }
  return g;
}

const char kOldBackup[] = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";

Scenario Counting() {
  return {SILBEN, {"gram"}, {{"GRAM.GRA", Grammar()}, {"GRAM.BAK", kOldBackup}}, "", {}, 30};
}

const char kDiskError[] = "Diskfehler\r\n";

class SilbenFaults : public testing::TestWithParam<Fault> {};

TEST_P(SilbenFaults, KeepsTheGrammarWhole) {
  Scenario scenario = Counting();
  const std::string original = scenario.fixture["GRAM.GRA"];
  Outcome reference = RunUnder(scenario, Fault{"write", "fail", "EIO", "files", 0});
  ASSERT_EQ(reference.result.status, 0) << reference.result.err;
  ASSERT_EQ(reference.files["GRAM.BAK"], original);
  const std::string annotated = reference.files["GRAM.GRA"];
  ASSERT_NE(annotated, original);
  ASSERT_GT(annotated.size(), 65536u) << "the fixture should span buffers";

  Sweep(scenario, GetParam(), [&](const Fault& fault, const Outcome& outcome) {
    SCOPED_TRACE(Describe(fault, outcome));
    CheckCommon("silben", fault, outcome, reference);
    auto files = outcome.files;
    bool has_gra = files.count("GRAM.GRA") != 0;
    const std::string gra = has_gra ? files["GRAM.GRA"] : "";
    const std::string bak = files.count("GRAM.BAK") ? files["GRAM.BAK"] : "(missing)";
    if (has_gra) {
      EXPECT_TRUE(gra == original || gra == annotated)
          << "GRAM.GRA is neither the old nor the new grammar: " << FirstDifference(gra, annotated);
    }
    EXPECT_TRUE(bak == kOldBackup || bak == original) << "GRAM.BAK holds something else";
    EXPECT_TRUE((has_gra && (gra == original || gra == annotated)) || bak == original)
        << "the grammar is lost";

    // The run reads nothing once the new grammar is in place (the hint on
    // its rule numbers comes from the loading): a failed read never turns a
    // finished run into a failure.
    if (fault.func == "read" && has_gra && gra == annotated) {
      EXPECT_EQ(outcome.result.status, 0) << "a failed read after the new grammar was in place";
    }

    std::string console = outcome.result.out;
    bool disk_error = outcome.result.status == 0 && console.size() >= sizeof kDiskError - 1 &&
                      console.compare(console.size() - (sizeof kDiskError - 1), std::string::npos,
                                      kDiskError) == 0;
    if (disk_error) {
      EXPECT_TRUE(fault.func == "rename" || fault.func == "unlink" || fault.func == "fchmod")
          << "\"Diskfehler\" after a failed " << fault.func;
      console.resize(console.size() - (sizeof kDiskError - 1));
    }
    EXPECT_TRUE(IsPrefix(console, reference.result.out))
        << "console: " << FirstDifference(console, reference.result.out);

    files.erase("GRAM.GRA");
    files.erase("GRAM.BAK");
    EXPECT_TRUE(files.empty()) << "a file was left behind: " << files.begin()->first;
  });
}

const Fault kFaults[] = {
    {"read", "fail", "EIO", "files"},     {"read", "short", "EIO", "files"},
    {"write", "fail", "ENOSPC", "files"}, {"write", "full", "ENOSPC", "files"},
    {"write", "short", "EIO", "files"},   {"close", "fail", "EIO", "files"},
    {"rename", "fail", "EIO", "files"},   {"rename", "fail", "EXDEV", "files"},
    {"unlink", "fail", "EIO", "files"},   {"fsync", "fail", "EIO", "files"},
    {"fchmod", "fail", "EPERM", "files"}, {"write", "fail", "EIO", "stdout"},
    {"write", "short", "EIO", "stdout"},
};

INSTANTIATE_TEST_SUITE_P(Calls, SilbenFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.Name(); });

}  // namespace
}  // namespace faults
