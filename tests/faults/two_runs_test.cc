// SPDX-License-Identifier: MIT
// Two runs on the same files, started together, many times: each output is
// one run's whole result, and an update of one grammar is never lost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace faults {
namespace {

/// Runs `script` with /bin/sh in `dir`, $1 to $3 being the three programs.
e2e::RunResult Shell(const e2e::TempDir& dir, const std::string& script) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.timeout_seconds = 120;
  return e2e::Run("/bin/sh", {"-c", script, "sh", UMSETZEN, SILBEN, RUFLIST}, options);
}

// Two ruflist runs write one name file from lists of different lengths:
// the file is the whole result of one of them.
TEST(TwoRuns, RuflistRunsOnOneNameFileNeverMix) {
  e2e::TempDir dir;
  std::string short_list, long_list;
  for (int i = 0; i < 300; ++i) short_list += "Kurz" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 30000; ++i) long_list += "Lang" + std::to_string(i) + "\r\n";
  e2e::WriteFile(dir / "KURZ.TXT", short_list);
  e2e::WriteFile(dir / "LANG.TXT", long_list);
  // Both lists name the one file NAMEN.NAM: "X.TXT" gives X.NAM, so each
  // run converts a copy of its list under the name NAMEN.xyz.
  e2e::WriteFile(dir / "NAMEN.K", short_list);
  e2e::WriteFile(dir / "NAMEN.L", long_list);
  e2e::RunResult alone = Shell(dir, "\"$3\" /M NAMEN.K >/dev/null && mv NAMEN.NAM k && "
                                    "\"$3\" /M NAMEN.L >/dev/null && mv NAMEN.NAM l");
  ASSERT_EQ(alone.status, 0) << alone.err;
  const std::string k = e2e::ReadFile(dir / "k"), l = e2e::ReadFile(dir / "l");
  ASSERT_TRUE(k.size() != l.size());
  for (int round = 0; round < 20; ++round) {
    e2e::RunResult r = Shell(dir, "\"$3\" /M NAMEN.K >/dev/null 2>&1 & \"$3\" /W NAMEN.L >/dev/null 2>&1; "
                                  "wait $!");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string nam = e2e::ReadFile(dir / "NAMEN.NAM");
    // The second run is feminine: its records end in 2 and 1.
    std::string l_feminine = l;
    for (size_t at = 16; at < l_feminine.size(); at += 18) l_feminine[at] = 2;
    EXPECT_TRUE(nam == k || nam == l_feminine) << "round " << round << ": " << nam.size() << " bytes";
    EXPECT_EQ(e2e::ListDir(dir.path()).size(), 7u) << "round " << round << ": a new file was left";
  }
}

// umsetzen and silben on one grammar: silben counts a whole grammar (the
// old or the new one), and what is left is a whole grammar, counted or not.
TEST(TwoRuns, SilbenNeverCountsAGrammarThatIsBeingWritten) {
  e2e::TempDir dir;
  // A large first rule, then words; without the word classes silben takes
  // the start rule's reference to the ninth rule of the source, a word.
  std::string source = "GROSS\r\n";
  for (int k = 0; k < 20000; ++k) source += "   W2 W3 : 0 |\r\n";
  source += "#\r\n";
  for (int k = 2; k <= 10; ++k) source += "W" + std::to_string(k) + " _ja 1 1 0 0 0 #\r\n";
  e2e::WriteFile(dir / "G.BGR", source);
  e2e::RunResult first = Shell(dir, "\"$1\" g >/dev/null && cp G.GRA fresh && \"$2\" g >/dev/null && cp G.GRA counted");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string fresh = e2e::ReadFile(dir / "fresh"), counted = e2e::ReadFile(dir / "counted");
  ASSERT_TRUE(fresh != counted);
  for (int round = 0; round < 20; ++round) {
    e2e::RunResult r = Shell(dir, "\"$1\" g >/dev/null 2>&1 & \"$2\" g >silben.out 2>&1; wait $!");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string gra = e2e::ReadFile(dir / "G.GRA");
    EXPECT_TRUE(gra == fresh || gra == counted) << "round " << round << ": " << gra.size() << " bytes";
    // No "Unerwartetes Dateiende": silben read a whole grammar.
    const std::string out = e2e::ReadFile(dir / "silben.out");
    EXPECT_EQ(out.find("Dateiende"), std::string::npos) << "round " << round << ": " << out;
  }
}

}  // namespace
}  // namespace faults
