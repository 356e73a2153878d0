// SPDX-License-Identifier: MIT
// umsetzen at and beyond its fixed sizes: 130-character tokens with the
// length message from 101 on, the 2000-entry rule table, and a source far
// larger than memory needs to hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/limits/limits.h"

namespace limits {
namespace {

const char kBanner[] = "Umsetzen         : LIMIT.BGR  -->  LIMIT.GRA";

std::string OverlongMessage(const std::string& kept) {
  return "\r\nFehler : \r\n" + kept + "\r\nist zu lang\x07\r\n\r\n";
}

class UmsetzenTokenLength : public testing::TestWithParam<size_t> {};

// One rule whose name, reference and terminal word each have the length
// under test: the name is never length-checked, the other two are, and all
// three keep their first 130 characters.
TEST_P(UmsetzenTokenLength, KeepsTheFirst130AndReportsFrom101) {
  const size_t length = GetParam();
  const size_t kept = std::min<size_t>(length, 130);
  e2e::TempDir dir;
  e2e::WriteFile(dir / "LIMIT.BGR", std::string(length, 'N') + "\r\n   " +
                                        std::string(length, 'B') + " : 0 |\r\n   _" +
                                        std::string(length - 1, 'W') + " 1 1 0 0 0\r\n#\r\n");
  faults::SpawnResult r = RunIn(dir, UMSETZEN, {"limit"});
  std::string name(kept, 'N'), reference(kept, 'B'), word(kept - 1, 'W');
  std::string expected = kBanner;
  if (length > 100) expected += OverlongMessage(reference) + OverlongMessage("_" + word);
  expected += "  (1) Regeln\r\nRegel " + reference + " nicht definiert.\r\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(e2e::ReadFile(dir / "LIMIT.GRA"), "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n  10 " + name +
                                                   "    1 : 0 0 0\r\n|\r\n" +
                                                   std::string(kept + 6, ' ') + word +
                                                   " 1 1 0 0 0\r\n#\r\n");
  ExpectPeakUnder(r, kStreamingBoundKb);
}

INSTANTIATE_TEST_SUITE_P(Lengths, UmsetzenTokenLength,
                         testing::Values(100, 101, 130, 131, 255, 256, 1000000));

class UmsetzenRuleCount : public testing::TestWithParam<int> {};

// The first rule refers to the 2000th and to the last rule. Rules past the
// 2000th are translated but not stored, so references to them are unknown;
// the overflow is reported once.
TEST_P(UmsetzenRuleCount, StoresAtMost2000AndSaysSoOnce) {
  const int rules = GetParam();
  std::string last = "R" + std::to_string(rules);
  std::string source = "R1\r\n   R2000 " + last + " : 0 |\r\n#\r\n";
  for (int k = 2; k <= rules; ++k) source += "R" + std::to_string(k) + "\r\n   _w 1 1 0 0 0\r\n#\r\n";
  e2e::TempDir dir;
  e2e::WriteFile(dir / "LIMIT.BGR", source);
  faults::SpawnResult r = RunIn(dir, UMSETZEN, {"limit"});
  EXPECT_EQ(Occurrences(r.out, "  (2000) Regeln\r\n"), 1u) << r.out.substr(0, 300);
  EXPECT_EQ(Occurrences(r.out, "mehr als 2000 Regeln"), rules > 2000 ? 1u : 0u);
  EXPECT_EQ(Occurrences(r.out, "Regel R2000 nicht definiert."), 0u);
  EXPECT_EQ(Occurrences(r.out, "Regel " + last + " nicht definiert."), rules > 2000 ? 1u : 0u);
  // Every rule is written, the start rule included.
  std::string gra = e2e::ReadFile(dir / "LIMIT.GRA");
  EXPECT_EQ(Occurrences(gra, "#\r\n"), static_cast<size_t>(rules) + 1);
  ExpectPeakUnder(r, kStreamingBoundKb);
}

INSTANTIATE_TEST_SUITE_P(Rules, UmsetzenRuleCount, testing::Values(2000, 2001, 30000));

// About 4 MB of source: 2000 rules of 40 alternatives, references, conditions
// and marked words. The run streams, so its memory does not grow with it.
TEST(UmsetzenLargeSource, StaysInBoundedMemory) {
  std::string source;
  source.reserve(5 << 20);
  for (int k = 1; k <= 2000; ++k) {
    std::string n = std::to_string(k);
    source += "Regel" + n + "\r\n";
    for (int a = 0; a < 40; ++a)
      source += a % 2 == 0 ? "   Regel" + std::to_string(k % 2000 + 1) +
                                 " (genus-maskulinum+femininum,kasus-dativ) VERB ADJEKTIV : 0 |\r\n"
                           : "   _%%wort" + n + "x" + std::to_string(a) + " 2 3 0 0 0\r\n";
    source += "#\r\n";
  }
  e2e::TempDir dir;
  e2e::WriteFile(dir / "LIMIT.BGR", source);
  faults::SpawnResult r = RunIn(dir, UMSETZEN, {"limit"});
  EXPECT_EQ(r.out, std::string(kBanner) + "  (2000) Regeln\r\n");
  ExpectPeakUnder(r, kStreamingBoundKb);
  RecordProperty("peak_kb", std::to_string(r.max_rss_kb));
  RecordProperty("seconds", std::to_string(r.seconds));
}

// Under a file-size limit (`ulimit -f`, which holds for the captured
// standard output and error too) the grammar stops growing: the
// run-time error stop with one line, and the part written is the start of
// the whole grammar, cut at the limit.
TEST(UmsetzenFileSizeLimit, AFileThatCannotGrowIsAFailedWrite) {
  std::string source;
  for (int k = 1; k <= 500; ++k)
    source += "Regel" + std::to_string(k) + "\r\n   _wort" + std::to_string(k) + " 1 1 0 0 0\r\n#\r\n";
  e2e::TempDir good_dir;
  e2e::WriteFile(good_dir / "LIMIT.BGR", source);
  RunIn(good_dir, UMSETZEN, {"limit"});
  const std::string whole = e2e::ReadFile(good_dir / "LIMIT.GRA");
  ASSERT_GT(whole.size(), 10000u);
  for (long limit : {200L, 5000L, 8193L}) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "LIMIT.BGR", source);
    faults::SpawnOptions options;
    options.cwd = dir.path();
    options.file_size_limit = limit;
    faults::SpawnResult r = faults::Spawn(UMSETZEN, {"limit"}, options);
    EXPECT_EQ(r.status, faults::kRunErrorStatus) << "limit " << limit << "; 128 + n is death by signal n";
    EXPECT_TRUE(faults::OneLine(r.err)) << r.err;
    // No part of a grammar is left, nor a new file beside it.
    EXPECT_EQ(e2e::ReadFile(dir / "LIMIT.BGR"), source);
    EXPECT_EQ(e2e::ListDir(dir.path()), std::vector<std::string>{"LIMIT.BGR"}) << "limit " << limit;
  }
}

}  // namespace
}  // namespace limits
