// SPDX-License-Identifier: MIT
// The built grammatik's file steps as a user runs them: the word classes
// put into a compiled grammar, and the whole pipeline in one command, whose
// files must be byte for byte those of the programs run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using Names = std::vector<std::string>;

const std::string kExamples = EXAMPLES_DIR;

e2e::RunResult Run(const std::string& program, const e2e::TempDir& dir, const std::vector<std::string>& args) {
  e2e::RunOptions options;
  options.cwd = dir.path();
  return e2e::Run(program, args, options);
}

e2e::RunResult Grammatik(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  return Run(GRAMMATIK_PATH, dir, args);
}

std::string WordClasses() { return e2e::ReadFile(kExamples + "/wortklassen.gra"); }

// A compiled grammar as umsetzen writes it.
const std::string kStart = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
const std::string kRules = "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n  11 WER ANNA 2 2 0 0 0\r\n#\r\n";

std::string LfOnly(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

TEST(Wortklassen, PutsTheInstalledWordClassesInOrSaysWhyNot) {
  const struct {
    const char* what;
    Names files;  // IN.GRA's content is kStart + kRules unless named below
    std::string in_content;
    Names args;
    int status;
    std::string err;  // the start of standard error
    std::string out_file;
    std::string out_content;  // empty: OUT.GRA stays missing
  } cases[] = {
      {"into another file", {"IN.GRA"}, kStart + kRules, {"IN.GRA", "OUT.GRA"}, 0, "", "OUT.GRA",
       kStart + WordClasses() + kRules},
      {"in place", {"IN.GRA"}, kStart + kRules, {"IN.GRA", "IN.GRA"}, 0, "", "IN.GRA",
       kStart + WordClasses() + kRules},
      {"names looked up as on DOS", {"in.gra"}, kStart + kRules, {"IN.GRA", "In.Gra"}, 0, "", "in.gra",
       kStart + WordClasses() + kRules},
      {"word classes named", {"IN.GRA", "K.GRA"}, kStart + kRules, {"IN.GRA", "OUT.GRA", "k.gra"}, 0, "",
       "OUT.GRA", kStart + "K\r\n" + kRules},
      {"LF only", {"IN.GRA"}, LfOnly(kStart + kRules), {"IN.GRA", "OUT.GRA"}, 1,
       "grammatik wortklassen: die Zeilen von IN.GRA enden nur mit LF; eine uebersetzte Grammatik hat CR LF",
       "", ""},
      {"no start rule", {"IN.GRA"}, kRules, {"IN.GRA", "OUT.GRA"}, 1,
       "grammatik wortklassen: IN.GRA beginnt nicht mit der Startregel SATZ, wie umsetzen sie schreibt\n", "", ""},
      {"word classes in already", {"IN.GRA"}, kStart + WordClasses() + kRules, {"IN.GRA", "OUT.GRA"}, 1,
       "grammatik wortklassen: IN.GRA enthaelt schon eine Regel 2: die Wortklassen sind schon eingefuegt\n", "",
       ""},
      {"missing grammar", {}, "", {"IN.GRA", "OUT.GRA"}, 2,
       "grammatik wortklassen: IN.GRA kann nicht gelesen werden: No such file or directory\n", "", ""},
      {"missing word classes", {"IN.GRA"}, kStart + kRules, {"IN.GRA", "OUT.GRA", "FEHLT.GRA"}, 2,
       "grammatik wortklassen: die Wortklassen FEHLT.GRA koennen nicht gelesen werden: No such file or "
       "directory\n",
       "", ""},
      {"no folder for the output", {"IN.GRA"}, kStart + kRules, {"IN.GRA", "FEHLT/OUT.GRA"}, 2,
       "grammatik wortklassen: FEHLT/OUT.GRA kann nicht geschrieben werden: No such file or directory\n", "", ""},
      {"one name", {"IN.GRA"}, kStart + kRules, {"IN.GRA"}, 2, "grammatik wortklassen: OUT fehlt\n", "", ""},
      {"four names", {"IN.GRA"}, kStart + kRules, {"IN.GRA", "A", "B", "C"}, 2,
       "grammatik wortklassen: zu viele Angaben: IN OUT [KLASSEN]\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    for (const std::string& name : c.files) e2e::WriteFile(dir / name, name == "K.GRA" ? "K\r\n" : c.in_content);
    Names args{"wortklassen"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = Grammatik(dir, args);
    EXPECT_EQ(r.status, c.status);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    }
    EXPECT_EQ(r.out, "");
    if (!c.out_content.empty()) {
      EXPECT_EQ(e2e::ReadFile(dir / c.out_file), c.out_content);
    } else {
      EXPECT_FALSE(e2e::Exists(dir / "OUT.GRA"));
    }
    // No new file is left beside the output, and the input stays unless
    // it was the output.
    Names expected = c.files;
    if (!c.out_content.empty() && c.out_file == "OUT.GRA") expected.push_back("OUT.GRA");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(e2e::ListDir(dir.path()), expected);
  }
}

TEST(Wortklassen, HelpNamesTheWordClassesOfTheBuildTree) {
  e2e::TempDir dir;
  const e2e::RunResult r = Grammatik(dir, {"wortklassen", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("Aufruf: grammatik wortklassen IN OUT [KLASSEN]\n")) << r.out;
  // The program in the build tree finds the copy of the word classes there.
  const size_t at = r.out.find("/share/grammatikwerkzeuge/wortklassen.gra\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  const size_t from = r.out.rfind(' ', at) + 1;
  EXPECT_EQ(e2e::ReadFile(r.out.substr(from, at - from) + "/share/grammatikwerkzeuge/wortklassen.gra"),
            WordClasses());
}

}  // namespace
