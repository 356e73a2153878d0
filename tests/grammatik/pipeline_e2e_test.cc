// SPDX-License-Identifier: MIT
// The built grammatik's file steps as a user runs them: the word classes
// put into a compiled grammar, and the whole pipeline in one command, whose
// files must be byte for byte those of the programs run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/grammatik/generated_grammar.h"
#include "tests/support/e2e.h"

namespace {

using Names = std::vector<std::string>;

// EXAMPLES_DIR is a macro that the build must define as a string. The callers append names with a
// leading slash, as in kExamples + "/beispiel.bgr".
const std::string kExamples = EXAMPLES_DIR;

// In the C locale: grammatik's messages are then code page 437, as the
// files are.
e2e::RunResult Run(const std::string& program, const e2e::TempDir& dir, const std::vector<std::string>& args) {
  e2e::RunOptions options;
  // The programs run inside the test's own folder, so the bare names in args, such as IN.GRA or s,
  // are looked up and written there, and tests do not see one another's files.
  options.cwd = dir.path();
  // The expected texts below depend on this locale: in code page 437 the byte \x84 is ä and \x94
  // is ö. A test that wants another locale has to fill in its own RunOptions.
  options.env = {{"LC_ALL", "C"}};
  return e2e::Run(program, args, options);
}

// The first argument is the subcommand, wortklassen or bauen; the rest goes to it unchanged.
e2e::RunResult Grammatik(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  return Run(GRAMMATIK_PATH, dir, args);
}

std::string WordClasses() { return e2e::ReadFile(kExamples + "/wortklassen.gra"); }

// Word classes of other words than the installed ones.
std::string OtherClasses() {
  std::string text = WordClasses();
  // TISCH and STUHL both have five letters, so the length of the text stays the same. Just the
  // first occurrence is replaced. If the installed word classes no longer held TISCH, find would
  // give npos and replace would throw, so the test cannot go on with an unchanged text.
  text.replace(text.find("TISCH"), 5, "STUHL");
  return text;
}

// A compiled grammar as umsetzen writes it.
const std::string kStart = "   1 SATZ 10 : 0 0 0 |\r\n#\r\n\r\n";
// The rules start at 10 because the numbers 2 to 9 belong to the word classes. A correct result is
// therefore kStart, the word classes, then kRules, with nothing changed inside the three pieces.
const std::string kRules = "  10 AUSSAGE   11    7 : 0 0 0\r\n|\r\n#\r\n  11 WER ANNA 2 2 0 0 0\r\n#\r\n";

// Drops every CR, not just one that stands before an LF; the texts passed here have CR nowhere
// else.
std::string LfOnly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Each case gets a fresh folder with its files, one run, and checks of the status, both output
// streams, the resulting grammar and the list of files. An empty out_content marks a case that
// must fail. Status 1 stands for content that is refused, status 2 for a file that cannot be read
// or written or for wrong arguments.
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
       "OUT.GRA", kStart + OtherClasses() + kRules},
      {"word classes that fail their check", {"IN.GRA", "BAD.GRA"}, kStart + kRules,
       {"IN.GRA", "OUT.GRA", "bad.gra"}, 1,
       "grammatik wortklassen: bad.gra:1:1: hier geh\x94rt die Regel 2 (SUBSTANTIV_SACHE) hin, nicht K: die "
       "Wortklassen sind die Regeln 2 bis 9, in dieser Reihenfolge\n",
       "", ""},
      {"a grammar source as the word classes", {"IN.GRA", "S.BGR"}, kStart + kRules, {"IN.GRA", "OUT.GRA", "S.BGR"}, 1,
       "grammatik wortklassen: S.BGR:1:1: hier geh\x94rt die Regel 2", "", ""},
      {"LF only", {"IN.GRA"}, LfOnly(kStart + kRules), {"IN.GRA", "OUT.GRA"}, 1,
       "grammatik wortklassen: die Zeilen von IN.GRA enden nur mit LF; eine uebersetzte Grammatik hat CR LF",
       "", ""},
      {"LF only on the first line", {"IN.GRA"}, "   1 SATZ 10 : 0 0 0 |\n#\r\n\r\n" + kRules, {"IN.GRA", "OUT.GRA"}, 1,
       "grammatik wortklassen: die Zeile 1 von IN.GRA endet nur mit LF; eine uebersetzte Grammatik hat CR LF: "
       "umwandeln mit sed 's/\\r*$/\\r/'\n",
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
    // The content hangs on the file's name: K.GRA, BAD.GRA and S.BGR have fixed texts, and any
    // other name gets in_content. A new case that uses one of these three names for its input
    // grammar would not get its in_content.
    for (const std::string& name : c.files)
      e2e::WriteFile(dir / name, name == "K.GRA"     ? OtherClasses()
                                 : name == "BAD.GRA" ? "K\r\n"
                                 : name == "S.BGR"   ? "Aussage Wer VERB : 0 |\r\n#\r\n"
                                                     : c.in_content);
    Names args{"wortklassen"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = Grammatik(dir, args);
    EXPECT_EQ(r.status, c.status);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      // The expected text may stop short of the whole message, as in the case of a grammar source
      // given as word classes. An empty err is stricter: standard error must then be empty too.
      EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    }
    // The command prints nothing on standard output, on success as well as on failure. ByHand's
    // joined output relies on this.
    EXPECT_EQ(r.out, "");
    if (!c.out_content.empty()) {
      EXPECT_EQ(e2e::ReadFile(dir / c.out_file), c.out_content);
    } else {
      EXPECT_FALSE(e2e::Exists(dir / "OUT.GRA"));
    }
    // No new file is left beside the output, and the input stays unless
    // it was the output.
    Names expected = c.files;
    // A run in place adds no name. In the DOS case the output In.Gra must land in the existing
    // in.gra, so the list stays {in.gra} and no second spelling appears beside it.
    if (!c.out_content.empty() && c.out_file == "OUT.GRA") expected.push_back("OUT.GRA");
    // Vectors compare position by position, and the cases do not list their files in order:
    // {IN.GRA, BAD.GRA} has to become {BAD.GRA, IN.GRA} to match the folder's listing.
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
  // Goes back from the known end of the path to the last space before it; what follows that space
  // is the folder prefix. This needs a prefix without spaces. If no space came before it, npos + 1
  // would wrap to 0 and the prefix would start with the output.
  const size_t from = r.out.rfind(' ', at) + 1;
  EXPECT_EQ(e2e::ReadFile(r.out.substr(from, at - from) + "/share/grammatikwerkzeuge/wortklassen.gra"),
            WordClasses());
}

// --- grammatik bauen ---

struct Manual {
  /// The standard output of umsetzen and silben, one after the other.
  std::string out;
  /// The standard error of the three steps.
  std::string err;
};

// umsetzen NAME, grammatik wortklassen NAME.GRA NAME.GRA, silben NAME, by
// hand.
Manual ByHand(const e2e::TempDir& dir, const std::string& name, const std::string& gra) {
  Manual m;
  // The order is fixed, since each step works on the file the one before it left: umsetzen writes
  // the compiled grammar, wortklassen changes it in place, and silben needs the word classes in
  // it.
  for (const auto& [program, args] : std::vector<std::pair<std::string, Names>>{
           {UMSETZEN_PATH, {name}}, {GRAMMATIK_PATH, {"wortklassen", gra, gra}}, {SILBEN_PATH, {name}}}) {
    const e2e::RunResult r = Run(program, dir, args);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a Manual. A failed step is reported and the later steps still run.
    EXPECT_EQ(r.status, 0) << program;
    // The output of wortklassen is appended as well, but that step prints nothing, so the text is
    // that of umsetzen followed by that of silben.
    m.out += r.out;
    m.err += r.err;
  }
  return m;
}

// The files of two folders are the same, byte for byte.
void ExpectSameFiles(const e2e::TempDir& a, const e2e::TempDir& b) {
  const Names names = e2e::ListDir(a.path());
  // The names must agree before the contents are read, as the loop takes its names from the first
  // folder alone. A failure here leaves just this helper; the calling test goes on.
  ASSERT_EQ(e2e::ListDir(b.path()), names);
  for (const std::string& name : names) EXPECT_EQ(e2e::ReadFile(a / name), e2e::ReadFile(b / name)) << name;
}

// Standard output of bauen is that of the steps, then one summary line.
void ExpectStepsThenSummary(const std::string& out, const std::string& steps, const std::string& gra) {
  // This has to stop the helper: if out were shorter than steps, the substr below would throw.
  ASSERT_TRUE(out.starts_with(steps)) << out;
  const std::string summary = out.substr(steps.size());
  EXPECT_TRUE(summary.starts_with(gra + ": ")) << summary;
  // The first line feed must be the last character, which means exactly one line. For an empty
  // summary both sides would be npos and agree, so it is the check of the beginning above that
  // catches a missing summary.
  EXPECT_EQ(summary.find('\n'), summary.size() - 1) << summary;
}

// Each source goes into two folders, one built by bauen and one by the three programs, and the
// folders must end up equal. Sources that bauen rejects are checked for leaving nothing behind and
// are not run by hand.
TEST(Bauen, GivesTheFilesOfTheStepsByHand) {
  int built = 0;
  int stopped = 0;
  for (uint64_t seed = 0; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    // Seed 0 is the bundled example, in small letters as on a DOS disk.
    const bool example = seed == 0;
    const std::string source = example ? e2e::ReadFile(kExamples + "/beispiel.bgr")
                                       : grammatik::testing::GenerateGrammar(seed, seed % 3 == 0);
    const std::string file = example ? "beispiel.bgr" : "F.BGR";
    // The name is given in small letters while the generated source is F.BGR and the results are
    // F.GRA and F.BAK, so every seed also exercises the lookup without regard to case.
    const std::string name = example ? "beispiel" : "f";
    const std::string gra = example ? "BEISPIEL.GRA" : "F.GRA";
    e2e::TempDir by_hand, bauen;
    e2e::WriteFile(by_hand / file, source);
    e2e::WriteFile(bauen / file, source);
    const e2e::RunResult r = Grammatik(bauen, {"bauen", name});
    if (r.status == 1) {
      // An error of the check: nothing is written.
      ++stopped;
      EXPECT_NE(r.err.find(": Fehler: "), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(e2e::ListDir(bauen.path()), Names{file});
      continue;
    }
    // Any status other than 0 and 1 ends the whole test here, and the remaining seeds are not
    // tried.
    ASSERT_EQ(r.status, 0) << r.err;
    ++built;
    const Manual m = ByHand(by_hand, name, gra);
    ExpectSameFiles(by_hand, bauen);
    // The division binds before the plus: for F.GRA the path ends in "F." and BAK is then
    // appended, giving F.BAK. The comparison above would also hold if both folders lacked the
    // backup; this line requires it.
    EXPECT_TRUE(e2e::Exists(bauen / gra.substr(0, gra.size() - 3) + "BAK"));
    ExpectStepsThenSummary(r.out, m.out, gra);
    // Holds for the steps run by hand. What bauen itself writes to standard error is not compared
    // here, since its check may warn about a grammar that it still builds.
    EXPECT_EQ(m.err, "");
  }
  // Of the 61 sources enough must take each branch. Without these bounds a change to the generator
  // could leave one of the branches untested while the test still passed.
  EXPECT_GT(built, 30);
  EXPECT_GT(stopped, 5);
}

TEST(Bauen, TellsTheExampleInOneLine) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "beispiel.bgr", e2e::ReadFile(kExamples + "/beispiel.bgr"));
  const e2e::RunResult r = Grammatik(dir, {"bauen", "-Wno-rekursion", "beispiel"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The whole output is compared, so a change to the rules of beispiel.bgr changes the numbers
  // here. The lines of the two steps end in CR LF, the summary line in LF alone.
  EXPECT_EQ(r.out,
            "Umsetzen         : BEISPIEL.BGR  -->  BEISPIEL.GRA  (9) Regeln\r\n"
            "Silben z\x84hlen    : BEISPIEL.GRA  -->  BEISPIEL.GRA\r\n"
            "BEISPIEL.GRA: 9 Regeln, 25 Alternativen, SATZ mit 3 bis 1000 Silben (1000: ohne Grenze)\n");
}

// Status 0 means built, 1 that the source, the word classes or a hint under -Werror stopped the
// build, 2 that a file could not be read or the arguments are wrong.
TEST(Bauen, EndsWithAnHonestStatus) {
  // The expected summary of this grammar is 3 to 5 syllables: Wer gives 2 in both counts, so VERB
  // from the installed word classes adds 1 to 3. Changing the verbs there can change these
  // numbers.
  const std::string good = "Start Wer VERB : 0 |\r\n#\r\nWer _Anna 2 2 0 0 0\r\n#\r\n";
  // The same grammar without CR. A source may have bare LF line ends, whereas wortklassen refuses
  // a compiled grammar that has them.
  const std::string good_lf = "Start Wer VERB : 0 |\n#\nWer _Anna 2 2 0 0 0\n#\n";
  // No rule refers to Lose, so this grammar builds with one warning. The cases below run it with
  // -Werror and -Wno-unerreichbar before and after the name, to show that the place of the options
  // does not matter.
  const std::string unreached = good + "Lose _b 1 1 0 0 0 #\r\n";
  // umsetzen's hint on UTF-8, which no -Wno- leaves out, and the check's
  // warning on it silenced.
  const std::string utf8_comment = "Start Wer VERB : 0 | { gr\xc3\xbc\xc3\x9f }\r\n#\r\nWer _Anna 2 2 0 0 0\r\n#\r\n";
  // The installed word classes without their last rule.
  const std::string seven = WordClasses().substr(0, WordClasses().find("   9 ADVERB"));
  // In the case of the held count, Start refers twice to W with 20000 syllables, which makes
  // 40000; both counts are expected at 32767 instead, and the summary says so. With -Werror a
  // step's hint stops the build after the steps have printed their lines, which is why that case
  // expects output and yet no files.
  const struct {
    const char* what;
    std::string source;  // S.BGR; none when empty
    Names args;
    int status;
    bool built;       // S.GRA and S.BAK are there
    std::string out;  // the start of standard output
    std::string err;  // a piece of standard error; none when empty
  } cases[] = {
      {"good", good, {"bauen", "s"}, 0, true,
       "Umsetzen         : S.BGR  -->  S.GRA  (2) Regeln\r\nSilben z\x84hlen    : S.GRA  -->  S.GRA\r\n"
       "S.GRA: 2 Regeln, 2 Alternativen, SATZ mit 3 bis 5 Silben\n",
       ""},
      {"one rule of one alternative", "Start _a 1 1 0 0 0\r\n#\r\n", {"bauen", "s"}, 0, true,
       "Umsetzen         : S.BGR  -->  S.GRA  (1) Regeln\r\nSilben z\x84hlen    : S.GRA  -->  S.GRA\r\n"
       "S.GRA: 1 Regel, 1 Alternative, SATZ mit 1 bis 1 Silben\n",
       ""},
      {"LF only in the source", good_lf, {"bauen", "s"}, 0, true,
       "Umsetzen         : S.BGR  -->  S.GRA  (2) Regeln\r\n", ""},
      {"missing source", "", {"bauen", "s"}, 2, false, "", "grammatik bauen: S.BGR kann nicht gelesen werden\n"},
      {"a source without a rule", "{ nichts }\r\n", {"bauen", "s"}, 1, false, "",
       "S.BGR:1:1: Fehler: die Quelle hat keine Regel"},
      {"a greatest count held at 32767", "Start W W : 0 |\r\n#\r\nW _a 20000 20000 0 0 0\r\n#\r\n",
       {"bauen", "s"}, 0, true,
       "Umsetzen         : S.BGR  -->  S.GRA  (2) Regeln\r\nSilben z\x84hlen    : S.GRA  -->  S.GRA\r\n"
       "S.GRA: 2 Regeln, 2 Alternativen, SATZ mit 32767 bis 32767 Silben (32767: gekappt, es k\x94nnen mehr "
       "sein)\n",
       ""},
      {"an error of the check", "Start Nomn : 0 | #\r\nNomen _Haus 1 1 0 0 0 #\r\n", {"bauen", "s"}, 1, false, "",
       "S.BGR:1:7: Fehler: Regel NOMN ist nicht definiert"},
      {"a warning", unreached, {"bauen", "s"}, 0, true, "Umsetzen", "Warnung: Regel LOSE wird nie erreicht"},
      {"a warning under -Werror", unreached, {"bauen", "-Werror", "s"}, 1, false, "",
       "grammatik bauen: S.BGR hat Fehler; nichts gebaut\n"},
      {"silenced under -Werror", unreached, {"bauen", "-Werror", "-Wno-unerreichbar", "s"}, 0, true, "Umsetzen", ""},
      {"options after the name", unreached, {"bauen", "s", "-Werror"}, 1, false, "",
       "grammatik bauen: S.BGR hat Fehler; nichts gebaut\n"},
      {"silenced after the name", unreached, {"bauen", "s", "-Werror", "-Wno-unerreichbar"}, 0, true, "Umsetzen", ""},
      {"a step's hint", utf8_comment, {"bauen", "-Wno-utf8", "s"}, 0, true, "Umsetzen",
       "Hinweis: S.BGR scheint UTF-8 zu sein; umwandeln mit iconv -f UTF-8 -t CP437\n"},
      {"a step's hint under -Werror", utf8_comment, {"bauen", "-Werror", "-Wno-utf8", "s"}, 1, false, "Umsetzen",
       "grammatik bauen: mit -Werror zaehlen die Hinweise oben als Fehler; nichts gebaut\n"},
      {"word classes that fail their check", good, {"bauen", "--wortklassen=K.GRA", "s"}, 1, false, "",
       "grammatik bauen: K.GRA:"},
      {"word classes one rule short", good, {"bauen", "--wortklassen=K.GRA", "s"}, 1, false, "",
       ": die Datei endet vor der Regel 9 (ADVERB); die Wortklassen sind acht Regeln, 2 bis 9\n"},
      {"a grammar source as the word classes", good, {"bauen", "--wortklassen=S.BGR", "s"}, 1, false, "",
       "grammatik bauen: S.BGR:1:1: hier geh\x94rt die Regel 2 (SUBSTANTIV_SACHE) hin, nicht Start"},
      {"missing word classes", good, {"bauen", "--wortklassen=FEHLT.GRA", "s"}, 2, false, "",
       "grammatik bauen: die Wortklassen FEHLT.GRA koennen nicht gelesen werden"},
      {"no name", good, {"bauen"}, 2, false, "", "grammatik bauen: NAME fehlt (ohne .BGR)\n"},
      {"two names", good, {"bauen", "s", "t"}, 2, false, "", "grammatik bauen: nur ein NAME, ohne .BGR\n"},
      {"a name of two words", good, {"bauen", "s t"}, 2, false, "",
       "grammatik bauen: NAME ohne Leerzeichen und Steuerzeichen, ohne .BGR\n"},
      {"an empty name", good, {"bauen", ""}, 2, false, "",
       "grammatik bauen: NAME ohne Leerzeichen und Steuerzeichen, ohne .BGR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    if (!c.source.empty()) e2e::WriteFile(dir / "S.BGR", c.source);
    // Written for every case, but read just by those that name it with --wortklassen. It holds the
    // rules 2 to 8, so it breaks off before rule 9.
    e2e::WriteFile(dir / "K.GRA", seven);
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    // An empty out demands nothing, because every text starts with the empty one. An empty err, in
    // contrast, demands that standard error is empty.
    EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      // Searched anywhere and not at the start, since other messages can come first: under -Werror
      // the finding itself is printed besides the closing line that nothing was built.
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A built case needs both files, the compiled grammar and its backup. For the other cases the
    // condition is met as soon as one of the two is absent.
    EXPECT_EQ(e2e::Exists(dir / "S.GRA") && e2e::Exists(dir / "S.BAK"), c.built);
  }
}

// With --format=json standard error is one object per line and the closing one has the id
// bauen-ergebnis, also when nothing was built. The case "built" expects a run of several
// neighbouring keys, so it fixes their order and spacing as well as their values.
TEST(Bauen, KeepsStandardErrorPureJsonAndEndsWithASummaryObject) {
  const std::string good = "Start Wer VERB : 0 |\r\n#\r\nWer _Anna 2 2 0 0 0\r\n#\r\n";
  const struct {
    const char* what;
    std::string source;
    Names args;
    int status;
    std::string last;  // a piece of the closing object
    size_t lines;      // of standard error
  } cases[] = {
      {"built", good, {"bauen", "--format=json", "s"}, 0,
       "\"built\":true,\"file\":\"S.GRA\",\"greatest\":5,\"greatest_kind\":\"counted\",\"hints\":0,\"id\":\"bauen-"
       "ergebnis\",\"least\":3,\"rules\":2,\"silben\":0,\"status\":0,\"umsetzen\":0",
       1},
      {"an error of the check", "Start Nomn : 0 |\r\n#\r\nNomen _Haus 1 1 0 0 0\r\n#\r\n", {"bauen", "--format=json", "s"},
       1, "\"built\":false", 3},
      {"word classes that fail their check", good, {"bauen", "--format=json", "--wortklassen=S.BGR", "s"}, 1,
       "\"built\":false", 2},
      {"missing source", "", {"bauen", "--format=json", "s"}, 2, "\"status\":2", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    if (!c.source.empty()) e2e::WriteFile(dir / "S.BGR", c.source);
    const e2e::RunResult r = Grammatik(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    size_t lines = 0;
    std::string last;
    for (size_t at = 0; at < r.err.size(); ++lines) {
      const size_t lf = r.err.find('\n', at);
      // Every line has to end in LF. The loop also depends on this check: with npos, lf + 1 would
      // wrap to 0 and the reading would start again from the beginning without end.
      ASSERT_NE(lf, std::string::npos) << r.err;
      last = r.err.substr(at, lf - at);
      // Looks just at the two ends of the line, which is enough to notice plain text between the
      // objects; the JSON is not parsed.
      EXPECT_TRUE(last.starts_with("{\"") && last.ends_with("}")) << last;
      at = lf + 1;
    }
    EXPECT_EQ(lines, c.lines) << r.err;
    // After the loop, last is the final line. It stays empty when nothing was written, and then
    // this check fails.
    EXPECT_NE(last.find("\"id\":\"bauen-ergebnis\""), std::string::npos) << last;
    EXPECT_NE(last.find(c.last), std::string::npos) << last;
  }
}

TEST(Bauen, AUtf8TerminalSeesTheStepsInUtf8AndTheNameAsTyped) {
  e2e::TempDir dir;
  // The name as a UTF-8 terminal types it: its letters a to z raised.
  e2e::WriteFile(dir / "B\xC3\xA4R.BGR", "Start _a 1 1 0 0 0 #\r\n");
  // Run and Grammatik are of no use here, as they set the C locale and do not run the program on a
  // terminal. The ä that the other tests expect as \x84 must arrive as \xC3\xA4.
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.env = {{"LC_ALL", "C.UTF-8"}};
  const e2e::RunResult r = e2e::RunOnTerminal(GRAMMATIK_PATH, {"bauen", "b\xC3\xA4r"}, options);
  EXPECT_EQ(r.status, 0) << r.out;
  // The ä of the name stays small between the raised letters B and R, both in the message and in
  // the name of the compiled grammar.
  EXPECT_NE(r.out.find("Umsetzen         : B\xC3\xA4R.BGR  -->  B\xC3\xA4R.GRA  (1) Regeln"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Silben z\xC3\xA4hlen    : B\xC3\xA4R.GRA  -->  B\xC3\xA4R.GRA"), std::string::npos) << r.out;
}

TEST(Bauen, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "S.BGR", "Start _a 1 1 0 0 0 #\r\n");
  // A folder where the compiled grammar should go.
  ASSERT_EQ(e2e::Run("/bin/mkdir", {dir / "S.GRA"}).status, 0);
  const e2e::RunResult r = Grammatik(dir, {"bauen", "s"});
  EXPECT_EQ(r.status, 2);
  // Both steps report as usual, and the failure shows just when the result is to be put in its
  // place; the summary line is therefore missing.
  EXPECT_EQ(r.out, "Umsetzen         : S.BGR  -->  S.GRA  (1) Regeln\r\nSilben z\x84hlen    : S.GRA  -->  S.GRA\r\n");
  EXPECT_EQ(r.err, "grammatik bauen: S.GRA kann nicht geschrieben werden: keine gewoehnliche Datei (ein Ordner oder ein Geraet); nichts gebaut\n");
  // Neither a backup nor a temporary file may remain, and the folder S.GRA is still there.
  EXPECT_EQ(e2e::ListDir(dir.path()), (Names{"S.BGR", "S.GRA"}));
}

TEST(Bauen, FourRunsOnOneGrammarAtOnceAllSucceed) {
  e2e::TempDir dir, by_hand;
  // The seed must give a grammar that passes the check, because all the runs below are expected to
  // end with status 0.
  const std::string source = grammatik::testing::GenerateGrammar(7, false);
  e2e::WriteFile(dir / "G.BGR", source);
  e2e::WriteFile(by_hand / "G.BGR", source);
  ByHand(by_hand, "g", "G.GRA");
  e2e::RunOptions options;
  options.cwd = dir.path();
  // The limit holds for one round, that is for one shell with its four builds.
  options.timeout_seconds = 120;
  // The path of grammatik is $1, because the argument "sh" after the script becomes $0. Each
  // process number is kept in p1 to p4 and waited for singly, since a plain wait would lose the
  // exit statuses; the backslash leaves $p1 for eval to expand. A failed run's messages go to
  // standard output, where the test prints them. The out and err files are removed before the
  // folders are compared, and s keeps the result past the rm.
  const std::string script =
      "for i in 1 2 3 4; do \"$1\" bauen g >out$i 2>err$i & eval p$i=$!; done; s=0; "
      "for i in 1 2 3 4; do eval wait \\$p$i || { s=1; cat err$i; }; done; rm out? err?; exit $s";
  // The first round finds no grammar yet, the later ones replace it.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const e2e::RunResult r = e2e::Run("/bin/sh", {"-c", script, "sh", GRAMMATIK_PATH}, options);
    EXPECT_EQ(r.status, 0) << r.out;
    // The folder must match the one built once by hand after every round, so neither the backup
    // nor the grammar may depend on how often, or beside which other runs, it was built.
    ExpectSameFiles(by_hand, dir);
  }
}

}  // namespace
