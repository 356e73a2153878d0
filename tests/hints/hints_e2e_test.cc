// SPDX-License-Identifier: MIT
// The hints on the common traps, from the built programs: one line each on
// standard error for a grammar source or a name list saved as UTF-8, a name
// list with LF line ends and a grammar without its word classes, none for a
// clean input; the exit status, standard output and the files as without.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

const std::string kUtf8Hint = " scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437\n";
const std::string kLfHint =
    " enden nur mit LF, so laufen die Namen in einen Datensatz; umwandeln mit sed -i 's/\\r*$/\\r/'\n";

const std::string kStart = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
const std::string kSourceRule = "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n  11 WORT HAUS 1 1 0 0 0\r\n#\r\n";
std::string WordClasses() {
  std::string text;
  for (int k = 2; k <= 9; ++k) text += "   " + std::to_string(k) + " KLASSE HAUS 1 1 0 0 0\r\n#\r\n";
  return text;
}

struct Case {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  /// The input file and its content.
  std::string file;
  std::string content;
  /// Standard error, exactly.
  std::string err;
  /// The file that the run writes, and its size; -1 for any.
  std::string output;
  long output_size = -1;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> Cases() {
  const std::string source_cp437 = "Satz\r\n   _Gr\x81\xE1" "e 2 2 0 0 0\r\n#\r\n";
  const std::string source_utf8 = "Satz\r\n   _Gr\xC3\xBC\xC3\x9F" "e 2 2 0 0 0\r\n#\r\n";
  return {
      {"umsetzen_clean", UMSETZEN_PATH, {"g"}, "G.BGR", source_cp437, "", "G.GRA"},
      {"umsetzen_utf8", UMSETZEN_PATH, {"g"}, "G.BGR", source_utf8, "Hinweis: G.BGR" + kUtf8Hint, "G.GRA"},
      {"ruflist_clean", RUFLIST_PATH, {"/M", "namen"}, "NAMEN.TXT", "anna\r\nj\x81rgen\r\n", "", "NAMEN.NAM", 36},
      {"ruflist_lf", RUFLIST_PATH, {"/M", "namen"}, "NAMEN.TXT", "anna\nj\x81rgen\n",
       "Hinweis: die Zeilen von NAMEN.TXT" + kLfHint, "NAMEN.NAM", 18},
      // An LF alone that the reading passes over between two lines, and one
      // that runs two names into one record.
      {"ruflist_an_empty_line_ended_by_lf", RUFLIST_PATH, {"/M", "namen"}, "NAMEN.TXT",
       "ANNA\r\n\nBERT\r\n", "", "NAMEN.NAM", 36},
      {"ruflist_one_line_end_lf", RUFLIST_PATH, {"/M", "namen"}, "NAMEN.TXT", "anna\r\nmarie\nolga\r\n",
       "Hinweis: die Zeilen von NAMEN.TXT" + kLfHint, "NAMEN.NAM", 36},
      {"ruflist_utf8", RUFLIST_PATH, {"/M", "namen"}, "NAMEN.TXT", "anna\r\nj\xC3\xBCrgen\r\n",
       "Hinweis: NAMEN.TXT" + kUtf8Hint, "NAMEN.NAM", 36},
      {"ruflist_utf8_lf", RUFLIST_PATH, {"/M", "namen"}, "NAMEN.TXT", "anna\nj\xC3\xBCrgen\n",
       "Hinweis: NAMEN.TXT" + kUtf8Hint + "Hinweis: die Zeilen von NAMEN.TXT" + kLfHint, "NAMEN.NAM", 18},
      {"silben_clean", SILBEN_PATH, {"g"}, "G.GRA", kStart + WordClasses() + kSourceRule, "", "G.BAK"},
      {"silben_without_word_classes", SILBEN_PATH, {"g"}, "G.GRA", kStart + kSourceRule,
       "Hinweis: in G.GRA traegt die Regel an Stelle 2 die Nummer 10: die Wortklassen fehlen "
       "(grammatik wortklassen), die Silbenzahlen zaehlen falsche Regeln\n",
       "G.BAK"},
  };
}

class Hints : public testing::TestWithParam<Case> {};

TEST_P(Hints, OnStandardErrorOnly) {
  const Case& c = GetParam();
  e2e::TempDir dir;
  e2e::WriteFile(dir / c.file, c.content);
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env["RUFLIST_PRINTER"] = dir / "LPT";
  e2e::WriteFile(dir / "LPT", "");
  e2e::RunResult r = e2e::Run(c.program, c.args, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out.find("Hinweis"), std::string::npos) << r.out;
  ASSERT_TRUE(e2e::Exists(dir / c.output)) << c.output;
  if (c.output_size >= 0) {
    EXPECT_EQ(static_cast<long>(e2e::ReadFile(dir / c.output).size()), c.output_size);
  }
  // The input stays as it was: as the source or name list, or as the
  // backup of the grammar.
  const std::string input = c.output.ends_with(".BAK") ? c.output : c.file;
  EXPECT_EQ(e2e::ReadFile(dir / input), c.content);
}

// The hints go out after the run; a standard error that cannot take them
// changes nothing either.
TEST_P(Hints, StandardErrorFullChangesNothing) {
  const Case& c = GetParam();
  e2e::TempDir dir;
  e2e::WriteFile(dir / c.file, c.content);
  e2e::WriteFile(dir / "LPT", "");
  const std::string sh = "exec \"$0\" \"$@\" 2>/dev/full";
  std::vector<std::string> args{"-c", sh, c.program};
  args.insert(args.end(), c.args.begin(), c.args.end());
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env["RUFLIST_PRINTER"] = dir / "LPT";
  e2e::RunResult r = e2e::Run("/bin/sh", args, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(e2e::Exists(dir / c.output)) << c.output;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Hints, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
