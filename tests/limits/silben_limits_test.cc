// SPDX-License-Identifier: MIT
// silben at and beyond its fixed sizes: tokens cut at 255 characters, the
// 1000 rule positions, a chain of 1000 rules (as deep as a walk through the
// rules can go) also under a small stack limit, and a large grammar in
// little memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/limits/limits.h"

namespace limits {
namespace {

const std::string kBanner = "Silben z\x84hlen    : LIMIT.GRA  -->  LIMIT.GRA\r\n";

/// Runs silben on `grammar` and returns the new LIMIT.GRA; the old one must
/// be kept as LIMIT.BAK and the console must show the banner alone.
std::string Annotate(const std::string& grammar) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "LIMIT.GRA", grammar);
  faults::SpawnResult r = RunIn(dir, SILBEN, {"limit"});
  EXPECT_EQ(r.out, kBanner);
  EXPECT_TRUE(e2e::ReadFile(dir / "LIMIT.BAK") == grammar) << "the backup differs";
  testing::Test::RecordProperty("peak_kb", std::to_string(r.max_rss_kb));
  return e2e::Exists(dir / "LIMIT.GRA") ? e2e::ReadFile(dir / "LIMIT.GRA") : "(missing)";
}

class SilbenTokenLength : public testing::TestWithParam<size_t> {};

// A rule name and a word of the length under test come out as their first
// 255 characters; everything else is copied, and the start rule gets the
// word's counts.
TEST_P(SilbenTokenLength, KeepsTheFirst255) {
  const size_t length = GetParam();
  const size_t kept = std::min<size_t>(length, 255);
  auto grammar = [](size_t n, const char* bounds) {
    return "   1 SATZ 2 : " + std::string(bounds) + " 0 |\r\n#\r\n\r\n   2 " + std::string(n, 'N') +
           " " + std::string(n, 'W') + " 1 2 0 0 0\r\n#\r\n";
  };
  EXPECT_TRUE(Annotate(grammar(length, "0 0")) == grammar(kept, "1 2"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, SilbenTokenLength,
                         testing::Values(100, 101, 130, 131, 255, 256, 1000000));

/// Rule 1 refers to rule 1000, a word of 3 to 4 syllables; rules 2 to 999
/// are words; with 1001 rules the last one refers to rule 1000 twice. Each
/// sequence gets the bounds in `bounds1` and `bounds1001`.
std::string RuleTable(int rules, const char* bounds1, const char* bounds1001) {
  std::string g = "   1 SATZ 1000 : " + std::string(bounds1) + " 0 |\r\n#\r\n\r\n";
  for (int k = 2; k < 1000; ++k) g += "   " + std::to_string(k) + " R WORT 1 1 0 0 0\r\n#\r\n";
  g += "1000 ZIEL WORT 3 4 0 0 0\r\n#\r\n";
  if (rules > 1000) g += "1001 LETZTE 1000 1000 : " + std::string(bounds1001) + " 0 |\r\n#\r\n";
  return g;
}

// Rule 1000 is the last that a reference can name; a 1001st rule is still
// loaded, computed and rewritten.
TEST(SilbenRuleCount, Handles1000And1001Rules) {
  EXPECT_TRUE(Annotate(RuleTable(1000, "0 0", "")) == RuleTable(1000, "3 4", ""));
  EXPECT_TRUE(Annotate(RuleTable(1001, "0 0", "0 0")) == RuleTable(1001, "3 4", "6 8"));
}

/// How the chain below ends.
enum class ChainEnd { kWord, kCycle, kBadReference };

/// Rules 1 to 999 each refer to the next one; rule 1000 is a word of 1 to 2
/// syllables, refers back to rule 1, or refers to 0, outside 1..1000. Each
/// sequence has the bounds in `bounds`.
std::string Chain(ChainEnd end, const char* bounds) {
  std::string g;
  for (int k = 1; k < 1000; ++k)
    g += std::to_string(k) + " R " + std::to_string(k + 1) + " : " + bounds + " 0 |\r\n#\r\n";
  switch (end) {
    case ChainEnd::kWord: return g + "1000 R WORT 1 2 0 0 0\r\n#\r\n";
    case ChainEnd::kCycle: return g + "1000 R 1 : " + bounds + " 0 |\r\n#\r\n";
    case ChainEnd::kBadReference: return g + "1000 R 0 : " + bounds + " 0 |\r\n#\r\n";
  }
  return g;
}

// The recursion check, the bounds and the "regel" lines follow the chain
// 1000 rules deep, and hold the rules on the way apart from the call stack:
// a stack limit of a few pages does not end the run either.
TEST(SilbenChain, ThousandRulesDeep) {
  struct Case {
    const char* name;
    ChainEnd end;
    const char* bounds;
    /// The console after the banner.
    std::string regel;
  };
  std::string regel;
  for (int k = 1; k <= 1000; ++k) regel += "regel : 1000 nr : 0\r\n";
  const Case cases[] = {
      {"words at the end", ChainEnd::kWord, "1 2", ""},
      // On a cycle every rule is recursive and every minimum is cut.
      {"a cycle through all", ChainEnd::kCycle, "1000 1000", ""},
      // Every rule reaches the reference, each on its own path.
      {"a reference outside 1..1000 at the end", ChainEnd::kBadReference, "0 0", regel},
  };
  for (long stack_limit : {0L, 64L * 1024}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", stack limit " + std::to_string(stack_limit));
      const std::string grammar = Chain(c.end, "0 0");
      e2e::TempDir dir;
      e2e::WriteFile(dir / "LIMIT.GRA", grammar);
      faults::SpawnOptions options;
      options.cwd = dir.path();
      options.timeout_seconds = kTimeLimitSeconds;
      options.stack_limit = stack_limit;
      faults::SpawnResult r = faults::Spawn(SILBEN, {"limit"}, options);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(r.out == kBanner + c.regel) << r.out.substr(0, 200);
      EXPECT_TRUE(e2e::ReadFile(dir / "LIMIT.BAK") == grammar);
      EXPECT_TRUE(e2e::Exists(dir / "LIMIT.GRA") && e2e::ReadFile(dir / "LIMIT.GRA") == Chain(c.end, c.bounds));
    }
  }
}

// A grammar of about 36 MB: rule 1 is a word, every other rule refers to
// it twice.
std::string LargeGrammar() {
  std::string grammar = "   1 WORT W 1 2 0 0 0\r\n#\r\n";
  for (int k = 2; grammar.size() < (size_t{36} << 20); ++k)
    grammar += std::to_string(k) + " REGEL    1 1 : 0 0 0\r\n|\r\n#\r\n";
  return grammar;
}

// A large grammar keeps its peak memory under twice its size, so that a
// moderate limit on the address space is enough; short of that, silben
// stops through the run-time error stop with the grammar kept, never
// otherwise.
TEST(SilbenLargeGrammar, WorksWithinModerateMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need far more address space";
  const std::string grammar = LargeGrammar();
  e2e::TempDir plain;
  e2e::WriteFile(plain / "LIMIT.GRA", grammar);
  faults::SpawnResult run = RunIn(plain, SILBEN, {"limit"});
  ExpectPeakUnder(run, static_cast<long>(2 * grammar.size() / 1024));
  const std::string annotated = e2e::ReadFile(plain / "LIMIT.GRA");
  for (int megabytes : {16, 40, 110, 550}) {
    e2e::TempDir dir;
    e2e::WriteFile(dir / "LIMIT.GRA", grammar);
    faults::SpawnOptions options;
    options.cwd = dir.path();
    options.timeout_seconds = kTimeLimitSeconds;
    const std::string limit = "ulimit -v " + std::to_string(megabytes * 1024);
    faults::SpawnResult r = faults::Spawn("/bin/sh", {"-c", limit + " && exec \"$0\" limit", SILBEN}, options);
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    ASSERT_TRUE(r.status == 0 || r.status == 2) << "status " << r.status << ": " << r.err;
    if (megabytes >= 110) {
      EXPECT_EQ(r.status, 0) << r.err;
    }
    if (r.status == 0) {
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(e2e::ReadFile(dir / "LIMIT.GRA") == annotated);
      EXPECT_TRUE(e2e::ReadFile(dir / "LIMIT.BAK") == grammar);
    } else {
      EXPECT_EQ(Occurrences(r.err, "\n"), 1u) << r.err;
      const std::vector<std::string> files = e2e::ListDir(dir.path());
      ASSERT_EQ(files.size(), 1u) << "no temporary file may be left";
      EXPECT_TRUE(e2e::ReadFile(dir / files[0]) == grammar) << files[0];
    }
  }
}

}  // namespace
}  // namespace limits
